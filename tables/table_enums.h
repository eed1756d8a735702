#pragma once
// Every enumeration of the data tables, for a place that needs them all. Everywhere else
// includes the subject headers it uses: table_enums_items.h, table_enums_content.h,
// table_enums_shop.h, table_enums_options.h or table_enums_battle.h.
#include "tables/table_enums_battle.h"
#include "tables/table_enums_content.h"
#include "tables/table_enums_items.h"
#include "tables/table_enums_options.h"
#include "tables/table_enums_shop.h"
#include "user/util/market_type.h"
