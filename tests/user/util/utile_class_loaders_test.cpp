// Lists of item rows made from a template and grown or shrunk to a count.
#include "user/util/utile_class_loaders.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/data/assets.h"
#include "engine/data/templates.h"

namespace {

struct ListFixture : ::testing::Test {
  engine::Engine engine;
  engine::Assets assets{{"", ""}};
  engine::Templates templates{engine, assets};
  std::shared_ptr<const engine::Template> row;
  engine::Object* list = nullptr;
  ListFixture() {
    templates.SetSource([](std::string_view path) -> std::optional<std::string> {
      if (path == "UI/Item/Row") return R"({"children": [{"name": "Label"}]})";
      return std::nullopt;
    });
    row = templates.Get("UI/Item/Row");
    list = engine.CreateObject("List");
  }
};

TEST_F(ListFixture, GrowsToTheCountThenShrinksFromTheEnd) {
  ASSERT_NE(row, nullptr) << templates.LastError();
  Utile_Class_Loaders::Load_Template_List(templates, 3, list, *row);
  ASSERT_EQ(list->ChildCount(), 3u);
  EXPECT_NE(list->GetChild(0)->Find("Label"), nullptr);
  engine::Object* first = list->GetChild(0);
  engine::Object* last = list->GetChild(2);
  Utile_Class_Loaders::Load_Template_List(templates, 3, list, *row);  // already right: untouched
  EXPECT_EQ(list->GetChild(2), last);

  Utile_Class_Loaders::Load_Template_List(templates, 1, list, *row);
  ASSERT_EQ(list->ChildCount(), 1u);
  EXPECT_EQ(list->GetChild(0), first);  // the surplus went from the end
  EXPECT_TRUE(last->IsDestroying());
  engine.Step(1.0f / 60);

  Utile_Class_Loaders::Load_Template_List(templates, 0, list, *row);
  EXPECT_EQ(list->ChildCount(), 0u);
  Utile_Class_Loaders::Load_Template_List(templates, -2, list, *row);
  EXPECT_EQ(list->ChildCount(), 0u);
  Utile_Class_Loaders::Load_Template_List(templates, 2, nullptr, *row);  // no list: nothing
  engine.Step(1.0f / 60);
}

}  // namespace
