/*
 * Keeps the interface texts of both languages in one constant table, and picks and fills them on
 * request. A text's enum value is its index in the table, so finding it is a single array access.
 * That works only while rows and enumerators stand in the same order, which a check at compile
 * time enforces. For a text with figures, UiFormat takes the pattern from UiString and passes it
 * to FillText, which builds a new string. No call changes anything shared, so calls may come in
 * any order.
 */
#include "platform/text/ui_texts.h"

#include <array>
#include <cstddef>

namespace {

/// One text in both languages. Chinese uses full-width punctuation (，。：；！（）) and the game's own
/// words: 老鼠, 炸弹, 关, 暂停, and 主界面 for the title screen, as its window title calls it.
struct UiTextRow {
  // Lookups never read this; it is here so that RowsComplete can compare it with the row's
  // position.
  UiText id;
  // A name in braces must match, letter for letter, the name the caller gives in its TextValue;
  // otherwise it is shown with its braces.
  const char* english;
  // Placeholders are found by name, so they may stand in another order here than in the English
  // text.
  const char* chinese;
};

// A new text needs its row at the same position as its enumerator in UiText: STATUS_LEVEL is row
// 0, THEME_GRASS row 1, and so on.
constexpr UiTextRow UI_TEXT_ROWS[] = {
  {UiText::STATUS_LEVEL, "Level {level} \u00B7 {theme} {n}/{of}", "第{level}关 \u00B7 {theme} {n}/{of}"},
  {UiText::THEME_GRASS, "Grass", "草地"},
  {UiText::THEME_DESERT, "Desert", "沙漠"},
  {UiText::THEME_SNOW, "Snow", "雪地"},
  {UiText::THEME_LAVA, "Lava", "熔岩"},
  {UiText::STATUS_MICE, "Mice {alive}/{limit}", "老鼠 {alive}/{limit}"},
  {UiText::STATUS_BOMBS, "Bombs ready {ready}/{limit}", "可用炸弹 {ready}/{limit}"},
  {UiText::STATUS_KILLS, "Kills {kills}", "已消灭 {kills}"},
  {UiText::HINT, "A bomb kills about {seconds} s after the click: aim where the mice are going.  F1 Help",
                 "炸弹约{seconds}秒后才炸死老鼠，要放在它们的去路上。  F1 帮助"},
  {UiText::HINT_TOUCH, "A bomb kills about {seconds} s after the tap: aim where the mice are going.",
                       "炸弹约{seconds}秒后才炸死老鼠，要放在它们的去路上。"},
  {UiText::HINT_KEYS, "Space drops a bomb; it kills about {seconds} s later: aim where the mice are going.  F1 Help",
                      "按空格键放炸弹。炸弹约{seconds}秒后才炸死老鼠，要放在它们的去路上。  F1 帮助"},
  {UiText::HINT_PAD, "A drops a bomb; it kills about {seconds} s later: aim where the mice are going.  Y Help",
                     "按 A 键放炸弹。炸弹约{seconds}秒后才炸死老鼠，要放在它们的去路上。  Y 帮助"},
  // In Chinese the heading 暂停 says it already: no line under it.
  {UiText::PAUSE_SUBHEADING, "PAUSED", ""},
  {UiText::PAUSE_HINT, "P or click to resume", "按 P 或点击继续"},
  {UiText::TITLE_HELP, "F1 Help", "F1 帮助"},
  {UiText::TITLE_HELP_TOUCH, "? Help", "? 帮助"},
  {UiText::MESSAGE_OK, "OK", "确定"},
  {UiText::PAGE_HELP, "Help", "帮助"},
  {UiText::PAGE_PAUSE, "Pause or resume", "暂停/继续"},
  {UiText::PAGE_MUTE, "Sound on or off", "声音开/关"},
  {UiText::PAGE_STATUS, "Show or hide the status line", "显示/隐藏状态栏"},
  {UiText::PAGE_BACK, "Back to the title screen", "返回主界面"},
  {UiText::PAGE_FULL_SCREEN, "Full screen", "全屏"},
  {UiText::PAGE_BUTTON_TIP, "{name} ({key})", "{name}（{key}）"},
  {UiText::HELP_TITLE, "How to play Quobble", "Quobble 玩法"},
  {UiText::HELP_GOAL, "Goal", "目标"},
  {UiText::HELP_GOAL_LIMIT, "Wipe out every mouse of the level before {limit} are alive.",
                            "在老鼠达到{limit}只之前，消灭本关所有老鼠。"},
  {UiText::HELP_GOAL_BREEDING, "Young mice grow up in about ten seconds; when a male meets a female, she has two to four young.",
                               "小老鼠约十秒长大；公鼠遇到母鼠后，母鼠会生下两到四只小老鼠。"},
  {UiText::HELP_BOMBS, "Bombs", "炸弹"},
  {UiText::HELP_BOMB_DELAY, "After your click a bomb counts down {countdown} s, then bursts into a fireball; every mouse the fireball covers dies as it ends, about {delay} s after the click.",
                            "炸弹在点击后倒计时{countdown}秒，再炸成火球；火球约在点击后{delay}秒烧完，罩住的老鼠全部炸死。"},
  {UiText::HELP_BOMB_FIREBALL, "So bomb where the mice are going:", "所以炸弹要放在老鼠的去路上："},
  {UiText::HELP_BOMB_AIM, "in the corridors and at the crossings ahead of them, not on their backs.",
                          "它们前方的通道和路口；追在后面炸不到。"},
  {UiText::HELP_BOMB_LIMIT, "At most {bombs} bombs burn at once; walls and tunnel covers take none.",
                            "同时最多有{bombs}颗炸弹；墙上和隧道盖上放不了炸弹。"},
  {UiText::HELP_END, "End of a level", "过关与失败"},
  {UiText::HELP_WON, "Won when no mouse is left: the next level follows, or the title screen after a theme's tenth.",
                     "老鼠全部消灭就过关，进入下一关；一个场景的第10关过后，返回主界面。"},
  {UiText::HELP_LOST, "Lost when a mouse is due to be born while {limit} are alive: back to the title screen.",
                      "已有{limit}只老鼠时又有老鼠出生，本关就失败，返回主界面。"},
  {UiText::HELP_KEYS, "Controls", "操作"},
  {UiText::KEY_LEFT_CLICK, "Left click", "鼠标左键"},
  {UiText::KEY_LEFT_CLICK_DOES, "drop a bomb on open floor (in the cell under the middle of the pointer)",
                                "在空地上放炸弹（放进指针中心所在的格子）"},
  {UiText::KEY_ESC_DOES, "back to the title screen", "返回主界面"},
  {UiText::KEY_P_DOES, "pause, and go on (a click goes on too)", "暂停，再按继续（点击也能继续）"},
  {UiText::KEY_M_DOES, "sound off, and on", "关闭声音，再按打开"},
  {UiText::KEY_H_DOES, "status line off, and on", "隐藏状态栏，再按显示"},
  {UiText::KEY_FULL_SCREEN_DOES, "full screen, and back", "全屏，再按还原"},
  {UiText::KEY_F1_DOES, "this help, and back", "打开本帮助，再按关闭"},
  {UiText::KEY_L_DOES, "language: 中文 / English", "语言：中文 / English"},
  {UiText::KEY_MOVE, "Arrows, WASD", "方向键、WASD"},
  {UiText::KEY_MOVE_DOES, "move the frame (Tab too): theme buttons, or a cell at a time",
                          "移动方框（Tab 也可）：在场景按钮之间或逐格"},
  {UiText::KEY_CHOOSE, "Space, Enter", "空格、回车"},
  {UiText::KEY_CHOOSE_DOES, "press where the frame is: choose a theme, or drop a bomb",
                            "在方框处按下：选择场景或放炸弹"},
  {UiText::PAD_MOVE, "Pad: d-pad, A", "手柄方向键、A"},
  {UiText::PAD_MOVE_DOES, "as the arrows and Space (the left stick too)", "同方向键和空格（左摇杆也可）"},
  {UiText::PAD_OTHERS, "B Start Back Y", "B Start Back Y"},
  {UiText::PAD_OTHERS_DOES, "close this help; as P; as Esc; as F1", "关闭本帮助；同 P；同 Esc；同 F1"},
  {UiText::HELP_CHINESE, "The Chinese texts", "游戏里的提示"},
  {UiText::MEANS_PLAGUE, "The mice have overrun the place! (a level lost)", "老鼠太多，本关失败，返回主界面"},
  {UiText::MEANS_VICTORY, "Well done! Pest-control pro, you got {kills}!", "过关，共消灭{kills}只老鼠"},
  {UiText::MEANS_PAUSE, "Paused", "游戏已暂停"},
  {UiText::MEANS_TITLE, "Esc returns to the main screen (the window's title)", "窗口标题：按 Esc 返回主界面"},
  {UiText::HELP_FOOTER, "Any key, a click or B closes this help; Esc also goes back to the title screen.",
                        "按任意键、点击或按 B 可关闭本帮助；按 Esc 还会返回主界面。"},
  {UiText::HELP_CUT_NOTE, "Enlarge the window to see the whole help.", "放大窗口，就能看到全部帮助。"},
  {UiText::TITLE_PROMPT, "Choose a theme", "选择场景"},
  {UiText::TITLE_THEME_LEVELS, "Levels {first}\u2013{last}", "第{first}\u2013{last}关"},
  {UiText::PAUSE_HINT_TOUCH, "Tap to resume", "点按继续"},
  {UiText::HELP_BUTTONS, "Taps and buttons", "点按与按钮"},
  {UiText::KEY_TAP, "Tap", "点按"},
  {UiText::KEY_TAP_DOES, "drop a bomb on open floor (in the cell you tap)", "在空地上放炸弹（放进点按的格子）"},
  {UiText::TOUCH_PAUSE_DOES, "pause, and go on (a tap goes on too)", "暂停，再按继续（点按也能继续）"},
  {UiText::HELP_BOMB_DELAY_TOUCH, "After your tap a bomb counts down {countdown} s, then bursts into a fireball; every mouse the fireball covers dies as it ends, about {delay} s after the tap.",
                                  "炸弹在点按后倒计时{countdown}秒，再炸成火球；火球约在点按后{delay}秒烧完，罩住的老鼠全部炸死。"},
  {UiText::HELP_FOOTER_TOUCH, "A tap closes this help; the back button also goes back to the title screen.",
                              "点按可关闭本帮助；按返回按钮还会返回主界面。"},
  {UiText::HELP_MORE, "Any key or a click: more ({page}/{pages})", "按任意键或点击，看更多（{page}/{pages}）"},
  {UiText::HELP_MORE_TOUCH, "Tap for more ({page}/{pages})", "点按看更多（{page}/{pages}）"},
  {UiText::PAGE_LANGUAGE, "Language: 中文 / English", "语言：中文 / English"},
  {UiText::PAUSE_HINT_PAD, "Start or A to resume", "按 Start 或 A 继续"},
};

// COUNT equals the number of texts because it comes last and no enumerator is given a value of its
// own; new ones belong before it.
constexpr std::size_t UI_TEXT_COUNT = static_cast<std::size_t>(UiText::COUNT);

/// Every text has its row, in the order of UiText, with both languages written (but the line
/// under 暂停, which Chinese does without).
constexpr bool RowsComplete() {
  // Compared first, so that the loop below cannot index past the table when a row is missing.
  if (std::size(UI_TEXT_ROWS) != UI_TEXT_COUNT) return false;
  for (std::size_t i = 0; i < UI_TEXT_COUNT; ++i) {
    const UiTextRow& row = UI_TEXT_ROWS[i];
    // If the THEME_DESERT and THEME_SNOW rows changed places, row 2 would hold id 3 and fail here.
    // Together with the size check this also rules out duplicates. The null tests must come before
    // the first characters are read below; a row that leaves out a text has a null pointer there.
    if (static_cast<std::size_t>(row.id) != i || row.english == nullptr || row.chinese == nullptr) return false;
    if (row.english[0] == '\0') return false;
    if (row.chinese[0] == '\0' && row.id != UiText::PAUSE_SUBHEADING) return false;
  }
  return true;
}
// A failure stops the build, so UiString can index the table directly, with no search and no null
// test.
static_assert(RowsComplete(), "every UiText has one row, in order, in both languages");

}  // namespace

// The result points at a string literal: it stays valid for the whole run and the caller must not
// free it.
const char* UiString(UiText id, Language language) {
  const auto i = static_cast<std::size_t>(id);
  // Catches COUNT and numbers cast to UiText from outside its range; a negative one becomes huge
  // as size_t, so one comparison is enough.
  if (i >= UI_TEXT_COUNT) return "";
  return language == Language::CHINESE ? UI_TEXT_ROWS[i].chinese : UI_TEXT_ROWS[i].english;
}

// Goes through the pattern once, left to right. A value is appended to the output and not scanned
// again, so braces inside a value stay as text. "Mice {alive}/{limit}" with alive "3" and limit
// "20" gives "Mice 3/20".
std::string FillText(std::string_view pattern, const std::vector<TextValue>& values) {
  std::string out;
  // The extra 16 bytes are only room for values longer than their placeholders; the string still
  // grows if they need more.
  out.reserve(pattern.size() + 16);
  std::size_t i = 0;
  while (i < pattern.size()) {
    // Comparing single bytes is sound in UTF-8: every byte of a multi-byte character is 0x80 or
    // above, so none can look like a brace.
    if (pattern[i] == '{') {
      const std::size_t close = pattern.find('}', i + 1);
      if (close != std::string_view::npos) {
        // In "Mice {alive}/{limit}" the first brace is at 5 and its close at 11, so the name is
        // the 5 bytes from 6: "alive".
        const std::string_view name = pattern.substr(i + 1, close - i - 1);
        const TextValue* found = nullptr;
        for (const TextValue& v : values) {
          // The loop runs on after a match, so when a name is given twice the last value wins.
          if (v.first == name) found = &v;
        }
        if (found != nullptr) {
          out += found->second;
          // Resumes after the closing brace; the continue keeps the opening brace from being
          // copied below.
          i = close + 1;
          continue;
        }
      }
    }
    // Also reached by a brace that is never closed or whose name is unknown. Only that one byte is
    // copied, so a placeholder further on is still found: "{x{n}" with n "7" gives "{x7".
    out += pattern[i];
    ++i;
  }
  return out;
}

// Callers can pass the same values whatever the language, since a value the pattern does not name
// is ignored. An id out of range gives an empty string.
std::string UiFormat(UiText id, Language language, const std::vector<TextValue>& values) {
  return FillText(UiString(id, language), values);
}
