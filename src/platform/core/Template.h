// A screen template as parsed at start-up: its nodes, with their elements and components.
#pragma once

#include "platform/core/Collider.h"
#include "platform/core/ImageSlot.h"
#include "platform/core/Math.h"
#include "platform/core/TextElement.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace qb {

struct TemplateComponent {
    std::string type;
    nlohmann::json fields;
};

struct TemplateAudio {
    std::string clipPath; // resolved file
    float volume = 1.0F;
    bool loop = false;
    bool playOnAwake = false;
};

// One node of a template, parsed and checked at start-up.
struct TemplateNode {
    std::string path;       // "" for the root, "Board/Card03" for a descendant
    std::string name;       // last element of the path
    std::string parentPath; // path of the parent node
    bool active = true;
    Vec3 position;
    Vec3 scale{1.0F, 1.0F, 1.0F};
    Vec2 size;
    bool isLayer = false;
    Vec2 referenceResolution{640.0F, 960.0F};
    std::optional<ImageSlot> image;
    std::optional<Collider> collider;
    std::optional<TemplateAudio> audio;
    std::optional<TextElement> text;
    std::vector<TemplateComponent> components;
    std::string nested; // another template created in place of this node
};

// A screen template: a stored object tree, created and destroyed as a whole.
struct Template {
    std::string name; // file stem; instances are named "<name>(Clone)"
    std::string file;
    std::vector<TemplateNode> nodes; // parents before children
};

} // namespace qb
