#pragma once
// Registers the shared item widgets, the detail pieces and the boxes and lists built on them.
namespace engine {
class Templates;
}

/// Every component type the item, detail-box and reward-list templates name.
void RegisterItemComponents(engine::Templates& templates);
