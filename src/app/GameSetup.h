#pragma once

#include <string>
#include <vector>

namespace qb {

class ComponentRegistry;
class Engine;

// Registers every component type that the game's templates may name.
void registerGameComponents(ComponentRegistry& registry);

// After the content is loaded: reads the configuration (config.json of the content folder, with the values of
// `configFile` over it when one is given) and checks that the card faces can deal every board. Problems are
// appended to `errors`.
bool prepareGame(Engine& engine, const std::string& configFile, std::vector<std::string>& errors);

// Clears the class-wide state of every manager (tests start each case from a fresh app).
void resetGameStatics();

} // namespace qb
