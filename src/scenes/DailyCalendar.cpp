/*
 * Builds the daily reward calendar: a grid with a cell for each loaded day, three buttons and the
 * opener in the gun view. BuildDailyRewards loads the calendar first and, if that fails, returns
 * the error before creating anything. It then wires up one DailyController: BuildDay supplies the
 * cells in day order, and the buttons call the controller's methods. Cell texts are written once
 * here and again whenever the language changes.
 */
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "core/UiController.h"
#include "localization/LocalizationController.h"
#include "look/Look.h"
#include "platform/ui/Text.h"
#include "rewards/daily/Calendar.h"
#include "rewards/daily/DailyController.h"
#include "scenes/RewardsParts.h"

namespace vk::scenes {

namespace {

using engine::Transform;
using localization::LocalizationController;
using rewards::DailyRewardController;
using rewards::typeDaily;

namespace colour = look::colour;
namespace type = look::type;
namespace space = look::space;

constexpr engine::Vector2 kWindow{1000, 1300};
constexpr int kColumns = 5;
// A full row is 5 * 172 + 4 * 14 = 916 wide, which leaves 42 on both sides of the 1000 wide
// window. Changing the columns, cell or gap must keep that sum inside it.
constexpr engine::Vector2 kCell{172, 236};
constexpr float kGap = 14;

// A value as the calendar shows it: whole numbers without decimals.
std::string Amount(float value) {
  // 5.0 gives "5" and 2.5 gives "2.5". Whole values go through long long, so they must fit its
  // range.
  const double whole = std::floor(value);
  return whole == value ? fmt::format("{}", static_cast<long long>(whole))
                        : fmt::format("{}", value);
}

// A value of 30 gives "30" plus the translated unit for the two timed types, "x30" for spins and
// "+30" for diamonds. Diamonds leave the switch to reach the last line, where a type without a
// case would end up too.
std::string InfoText(typeDaily type, float value) {
  switch (type) {
    case typeDaily::time_travel:
    case typeDaily::x2_speed:
      return Amount(value) + " " + LocalizationController::GetTranslate("sec_short");
    case typeDaily::spins:
      return "x" + Amount(value);
    case typeDaily::diamonds:
      break;
  }
  return "+" + Amount(value);
}

// "Day 3", "第3天", "3日目": the language decides where the number goes. A translation without
// the place for it still shows the number after it.
std::string DayLabel(int number) {
  std::string label = LocalizationController::GetTranslate("day");
  const std::string n = std::to_string(number);
  // The place "{0}" is three characters long, the length the replacement below cuts out; only the
  // first one found is replaced.
  const size_t at = label.find("{0}");
  if (at == std::string::npos) return label + " " + n;
  return label.replace(at, 3, n);
}

DailyRewardController* BuildDay(Transform* grid, int index, const rewards::CalendarDay& content) {
  const int row = index / kColumns, column = index % kColumns;
  const float width = kColumns * kCell.x + (kColumns - 1) * kGap;
  // Cells are placed by their centres, counted from the top middle of the grid. Index 7 is row 1,
  // column 2: x = -458 + 86 + 2 * 186 = 0 and y = -(118 + 250) = -368.
  const engine::Vector2 at{-width / 2 + kCell.x / 2 + column * (kCell.x + kGap),
                           -(kCell.y / 2 + row * (kCell.y + kGap))};
  ui::Image* back = look::Panel("day_" + std::to_string(index + 1), grid, {{0.5f, 1}, at, kCell},
                                engine::Color::White(), "daily_day");
  back->raycastTarget = false;
  auto* day = back->gameObject->AddComponent<DailyRewardController>();
  day->curTypeDaily = content.type;
  day->valueReward = content.value;
  day->_back = back;
  day->ActiveBack = "daily_today";
  day->icoTimeTravel = day->icoActiveTimeTravel = "ico_time";
  day->icoX2Speed = day->icoActiveX2Speed = "ico_speed";
  day->icoSpin = day->icoActiveSpin = "ico_spin";
  day->icoDiamonds = day->icoActiveDiamonds = "ico_diamond";
  day->icoCollected = "ico_check";
  day->dayColor = colour::kTextMuted;
  day->dayColorActive = colour::kTextOnLight;
  day->infoColor = colour::kText;
  day->infoColorActive = colour::kTextOnLight;
  Transform* t = back->transform;
  day->dayText = rewardui::Label("dayText", t, {{0.5f, 1}, {0, -32}, {kCell.x - 12, 44}},
                                 type::kTiny, colour::kTextMuted, "", ui::FontStyle::Bold);
  day->mainIco = rewardui::Icon("mainIco", t, {{0.5f, 0.5f}, {0, 4}, {92, 92}}, "ico_diamond");
  day->infoText = rewardui::Label("infoText", t, {{0.5f, 0}, {0, 34}, {kCell.x - 12, 48}},
                                  type::kSmall, colour::kText, "", ui::FontStyle::Bold);
  // Reads type and value from the component at every call, so a language change shows what the day
  // holds at that moment. The handler is registered on the cell's own object, which also carries
  // the component it captures.
  auto relabel = [day, index] {
    day->dayText->SetText(DayLabel(index + 1));
    day->infoText->SetText(InfoText(day->curTypeDaily, day->valueReward));
  };
  relabel();
  rewardui::OnLanguage(back->gameObject, relabel);
  return day;
}

}  // namespace

bool BuildDailyRewards(MainScreen& s, std::string* error) {
  const auto calendar = rewards::LoadCalendar();
  if (!calendar) {
    *error = calendar.error();
    return false;
  }

  // The controller's own object shrinks when the calendar pops up; it holds nothing else.
  engine::GameObject* holder =
      engine::GameObject::Create("DailyController", s.ui->gameObject->transform);
  auto* daily = holder->AddComponent<rewards::DailyController>();
  daily->MaxDayCount = static_cast<int>(calendar->size());

  const rewardui::WindowParts panel =
      rewardui::Window("DailyRewardPanel", s.canvas, kWindow, "daily_reward", nullptr);
  Transform* w = panel.card;
  // Hidden by scale instead of SetActive: the panel stays active, and whatever opens it has to
  // scale it up again.
  panel.root->SetActive(true);
  panel.root->transform->SetLocalScale({0, 0, 0});
  daily->DailyRewardPanel = panel.root;

  // Rounds up: 10 days give 14 / 5 = 2 rows, 11 give 15 / 5 = 3, and an empty calendar gives 4 / 5
  // = 0.
  const int rows = (static_cast<int>(calendar->size()) + kColumns - 1) / kColumns;
  Transform* grid = look::Box("days", w,
                              {{0.5f, 1},
                               {0, -(2 * space::kM + 140 + space::kL)},
                               {kWindow.x, rows * (kCell.y + kGap)},
                               {0.5f, 1}})
                        ->transform;
  for (size_t i = 0; i < calendar->size(); ++i)
    daily->AllDailyReward.push_back(BuildDay(grid, static_cast<int>(i), (*calendar)[i]));

  daily->ShowVideo_bt =
      rewardui::Button(
          "ShowVideo_bt", w, {{0.5f, 0}, {0, 250}, {720, 140}}, colour::kVideo,
          [daily] { daily->ShowVideo(); }, "collect_x2", colour::kText, "ico_video")
          ->gameObject;
  daily->GetReward_bt = rewardui::Button(
                            "GetReward_bt", w, {{0.5f, 0}, {0, 110}, {720, 110}}, colour::kWell,
                            [daily] { daily->GetReward(); }, "claim", colour::kTextMuted)
                            ->gameObject;
  // Takes the very place of GetReward_bt, 110 up and 720 by 110, so the two have to be shown in
  // turn and not together.
  ui::Button* close = rewardui::Button(
      "ClosePanel_bt", w, {{0.5f, 0}, {0, 110}, {720, 110}}, colour::kAction,
      [daily] { daily->ClosePanel(); }, "close", colour::kText);
  daily->ClosePanel_bt = close->gameObject;
  // A child of the close button, so it comes and goes with it.
  rewardui::Label("daily_next", close->transform, {{0.5f, 1}, {0, 70}, {820, 60}}, type::kSmall,
                  colour::kTextMuted, "daily_next");

  ui::Button* opener =
      rewardui::Opener("dailyReward_bt", s.gunView, {{0, 1}, {235, -100}, {104, 104}},
                       "ico_calendar", colour::kIncomeDeep, [daily] { daily->OpenPanel(); });
  daily->dueMark = rewardui::Icon("dailyReward_mark", opener->transform,
                                  {{1, 1}, {-12, -12}, {40, 40}}, "exclamation", colour::kAlert)
                       ->gameObject;
  daily->dueMark->SetActive(false);
  // Keeps the no-internet window above the calendar in the drawing order.
  rewardui::PutBelow(panel.root->transform, "noInternet_window");
  return true;
}

}  // namespace vk::scenes
