// Every shipped template loads (a template that does not parse or names a missing picture stops the start),
// and each screen can be created over the running first scene and run its first second.
#include "GameFixture.h"

namespace qb::test {
namespace {

using ContentTemplates = GameFixture;

TEST_F(ContentTemplates, EveryTemplateLoadsAndInstantiatesOverTheFirstScene) {
    startApp();
    step(0.5);
    const auto names = engine->templates().names();
    ASSERT_GT(names.size(), 5U);
    for (const auto& name : names) {
        if (name == "Main") {
            continue;
        }
        SceneObject* made = engine->instantiate(name);
        ASSERT_NE(made, nullptr) << name;
        step(1.0);
        if (engine->scene().isAlive(made)) {
            engine->scene().destroy(made);
        }
        frames(1);
    }
}

} // namespace
} // namespace qb::test
