// The composition of the game on an engine: its component types, configuration, stand-ins and options.
#pragma once

#include <string>
#include <vector>

namespace qb {

class ComponentRegistry;
class Engine;
struct AppOptions;

// Registers every component type that the game's templates may name.
void registerGameComponents(ComponentRegistry& registry);

// After the content is loaded: reads the configuration (config.json of the content folder, with the values of
// `configFile` over it when one is given) and checks that the card faces can deal every board. Problems are
// appended to `errors`.
// Then installs a stand-in for every phone service the host did not provide.
bool prepareGame(Engine& engine, const std::string& configFile, std::vector<std::string>& errors);

// The command line's word over the configuration files': --publisher-url and --ads-fill.
void applyOptions(Engine& engine, const AppOptions& options);

// Clears the class-wide state of every manager (tests start each case from a fresh app).
void resetGameStatics();

} // namespace qb
