/*
 * Makes OBunker known to the templates as a component type.
 */
#include "battle/bunker/register_bunker.h"

#include "battle/bunker/o_bunker.h"
#include "engine/data/templates.h"

void RegisterBunkerComponents(engine::Templates& templates) { templates.Register<OBunker>(); }
