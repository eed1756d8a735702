/*
 * Hands the component types of the settings popup, its mail and account entries, the post screens
 * and three message boxes to the template registry, one Register call per type.
 */
#include "ui/setting/register_setting_ui.h"

#include "engine/data/templates.h"
#include "ui/boxes/msg_reviewer_code.h"
#include "ui/boxes/msg_server_check.h"
#include "ui/boxes/msg_setting_delete_check.h"
#include "ui/setting/item_account_list.h"
#include "ui/setting/item_lobby_setting_base.h"
#include "ui/setting/item_lobby_setting_config.h"
#include "ui/setting/item_lobby_setting_mail.h"
#include "ui/setting/lobby_setting.h"
#include "ui/setting/lobby_setting_account.h"
#include "ui/setting/lobby_setting_mail_info.h"
#include "ui/setting/lobby_setting_mail_info_coupang.h"

void RegisterSettingUiComponents(engine::Templates& templates) {
  templates.Register<Lobby_Setting>();
  templates.Register<Item_Lobby_Setting_Notice>();
  templates.Register<Item_Lobby_Setting_Config>();
  templates.Register<Item_Lobby_Setting_Mail>();
  // No include is named after this type or after Item_Lobby_Setting_Notice: both arrive through
  // the other headers, so removing one that looks unused can break this list.
  templates.Register<Item_Setting_Mail_List>();
  templates.Register<Lobby_Setting_MailInfo>();
  templates.Register<Lobby_Setting_MailInfo_Coupang>();
  templates.Register<Lobby_Setting_Account>();
  templates.Register<Item_Account_List>();
  templates.Register<Msg_Setting_Delete_Check>();
  templates.Register<Msg_ServerCheck>();
  templates.Register<Msg_ReviewerCode>();
}
