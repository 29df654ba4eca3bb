// The texts of the labels under a node (a list item, a card), in tree order.
#pragma once
#include <string>
#include <vector>

#include "engine/Engine.h"

inline std::vector<std::string> textsUnder(eng::Node* node) {
    std::vector<std::string> out;
    for (eng::Node* child : node->getChildren()) {
        if (auto* label = dynamic_cast<eng::Label*>(child)) out.push_back(label->getString());
        for (const std::string& s : textsUnder(child)) out.push_back(s);
    }
    return out;
}
