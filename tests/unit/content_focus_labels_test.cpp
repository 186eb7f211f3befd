// Every button of every screen template has a name in Japanese and English, so the keyboard's focus can
// reach it and a screen reader can say it: a tap handler ("...Menu", "...Button") without one is a button
// a player without touch or sight cannot use.
#include "GameFixture.h"

#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace qb::test {
namespace {

using FocusLabels = GameFixture;

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

void collectUnnamed(const SceneObject& obj, const std::string& path, std::vector<std::string>& out) {
    const std::string here = path.empty() ? obj.name : path + "/" + obj.name;
    bool button = false;
    bool named[2] = {false, false};
    for (const auto& c : obj.components()) {
        const std::string type = c->typeName();
        button = button || endsWith(type, "Menu") || endsWith(type, "Button");
        for (const bool ja : {true, false}) {
            named[ja ? 0 : 1] = named[ja ? 0 : 1] || !c->focusLabel(ja).empty();
        }
    }
    if (obj.collider && button && !(named[0] && named[1])) {
        out.push_back(here);
    }
    for (const auto& child : obj.children()) {
        collectUnnamed(*child, here, out);
    }
}

TEST_F(FocusLabels, EveryButtonOfEveryTemplateHasANameInBothLanguages) {
    startApp();
    step(0.5);
    std::vector<std::string> unnamed;
    for (const auto& name : engine->templates().names()) {
        SceneObject* made = engine->instantiate(name);
        ASSERT_NE(made, nullptr) << name;
        collectUnnamed(*made, "", unnamed);
        engine->scene().destroy(made);
        frames(1);
    }
    EXPECT_TRUE(unnamed.empty()) << "buttons without a name: " << ::testing::PrintToString(unnamed);
}

} // namespace
} // namespace qb::test
