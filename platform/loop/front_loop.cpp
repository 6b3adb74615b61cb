#include "platform/loop/front_loop.h"

#include <algorithm>

#include "platform/loop/loop_wait.h"
#include "platform/loop/page_button_list.h"
#include "platform/overlay/help_panel.h"
#include "platform/overlay/status_line.h"
#include "platform/system/platform.h"

namespace {

/// The page's buttons as the help of a touch screen shows them: those the page shows.
std::vector<HelpButton> HelpButtons(Language language, bool full_screen) {
  std::vector<HelpButton> buttons;
  for (const PageButton* button : PageButtonsShown(full_screen)) {
    buttons.push_back({button->picture, UiString(button->does, language)});
  }
  return buttons;
}

}  // namespace

FrontLoop::FrontLoop(FrontBackend& backend) : backend_(backend), canvas_(std::make_unique<SpriteCanvas>()) {
  canvas_->SetSoundSink(this);
}

FrontLoop::~FrontLoop() = default;

void FrontLoop::Install() { InstallPlatform(canvas_.get(), this); }

void FrontLoop::Start(const WindowLayout& layout, CanvasEvents* events, const std::function<void()>& on_created) {
  const SystemTraits traits = backend_.Traits();
  play_.SetKeys(KeyTable(traits.keeps_f11));
  touch_ = traits.touch;
  small_screen_ = traits.small_screen;
  full_screen_ = traits.full_screen;
  for (const TemplateDesc& t : layout.templates) canvas_->AddTemplate(t);
  canvas_->SetEvents(events);
  canvas_->SetSoundSink(this);
  Install();
  SwitchLanguage(ChooseLanguage(backend_.PreferredLanguages()));
  backend_.BetweenSteps();
  clock_.Start(WallMs(), canvas_->NowMs());
  if (on_created) on_created();
  backend_.BetweenSteps();
  // Start-up time (the window manager's framing, the first screen's building, the system's own
  // work between the steps) is not play time.
  clock_.LeaveOut(WallMs());
  clock_.CatchUp(canvas_->NowMs());
  SyncPlayState();
  ApplyPointer();
  RenderFrame();
}

// --- the turn ------------------------------------------------------------------------------------

bool FrontLoop::Turn(int max_wait_ms) {
  if (quit_) return false;
  ++turns_;
  ExpireBadge();
  DrawIfDue();
  int wait = WaitMs();
  if (max_wait_ms >= 0) wait = wait < 0 ? max_wait_ms : std::min(wait, max_wait_ms);
  backend_.WaitForEvents(wait, *this);
  AdvanceClock();
  HandleEvents();
  if (quit_) return false;
  RepeatHeld();
  ExpireBadge();
  ApplyPointer();
  DrawIfDue();
  return !quit_;
}

void FrontLoop::Post(const FrontEvent& event) {
  if (modal_) return;
  events_.push_back(event);
}

void FrontLoop::AdvanceClock() {
  // Paused, the canvas stands still: no timer fires, nothing walks, and the time is left out.
  const std::int64_t to = clock_.Tick(WallMs(), play_.CanvasRuns());
  if (to > canvas_->NowMs()) canvas_->Advance(to);
  // A handler may have changed the screen (a loss returns to the title screen).
  SyncPlayState();
}

void FrontLoop::HandleEvents() {
  // One at a time: an input may open a message, which takes the presses still waiting.
  while (!events_.empty() && !quit_) {
    const FrontEvent event = events_.front();
    events_.pop_front();
    HandleEvent(event);
  }
}

void FrontLoop::HandleEvent(const FrontEvent& event) {
  switch (event.kind) {
    case FrontEvent::Kind::PRESS:
      HideFocus();
      if (TurnHelpPage() || PressesHelpLabel(event) || PressesTitleTarget(event)) break;
      input_.Press(backend_.View(), event.x, event.y, event.left);
      break;
    case FrontEvent::Kind::MOVE:
      // Only a move that goes somewhere is the mouse coming back (a system may report the pointer
      // where it stands).
      if (event.x != move_wx_ || event.y != move_wy_) HideFocus();
      move_wx_ = event.x;
      move_wy_ = event.y;
      pointer_on_field_ = CanvasPointFromWindow(backend_.View(), event.x, event.y, pointer_cx_, pointer_cy_);
      input_.Move(backend_.View(), event.x, event.y);
      // The title prompt names the theme under the pointer.
      if (TitleThemeNow() != scene_shown_.title_theme) dirty_ = true;
      break;
    case FrontEvent::Kind::KEY:
      // Escape and F1 close the help from any page; another key turns it.
      if (event.key != VKEY_ESCAPE && event.key != VKEY_F1 && play_.HelpOpen() &&
          overlay_drawn_.help_pages > help_page_ + 1) {
        if (!event.repeat) TurnHelpPage();
        break;
      }
      if (NavActionOfKey(event.key) != NavAction::NONE && !play_.HelpOpen()) {
        // The system's own repeat is not ours: the loop repeats a held key at its own pace.
        if (event.repeat) break;
        input_method_ = InputMethod::KEYS;
        const NavAction action = NavActionOfKey(event.key, event.shift);
        Navigate(action);
        repeat_.Hold(action, event.key, WallMs());
      } else {
        HandleKey(event.key, event.repeat);
      }
      break;
    case FrontEvent::Kind::KEY_UP:
      repeat_.Release(event.key);
      break;
    case FrontEvent::Kind::KEYS_LEFT:
      // The focus ring is on the system's controls now; one frame on the field would be a second.
      repeat_.Clear();
      if (cursor_.Shown() || title_focus_.Shown()) dirty_ = true;
      cursor_.Hide();
      title_focus_.Hide();
      break;
    case FrontEvent::Kind::PAD:
      HandlePad(event.pad, event.down);
      break;
    case FrontEvent::Kind::FOCUS_LOST:
      repeat_.Clear();  // the keys' ups go to another window
      // The player looks elsewhere: a level waits for them. Coming back does not resume it by
      // itself; they do, with P or a click.
      play_.LoseFocus();
      break;
    case FrontEvent::Kind::REDRAW:
      Redraw();
      break;
    case FrontEvent::Kind::RESIZED:
      Resized();
      break;
    case FrontEvent::Kind::QUIT:
      quit_ = true;
      break;
  }
  SyncPlayState();
}

void FrontLoop::HandleKey(int key, bool repeat) {
  switch (input_.Key(key, repeat)) {
    case FrontKey::REDRAW:
      dirty_ = true;
      break;
    case FrontKey::PAUSE:
      SyncPlayState();  // the screen the player sees is the one that pauses
      play_.TogglePause();
      break;
    case FrontKey::MUTE:
      ToggleMute();
      break;
    case FrontKey::FULL_SCREEN:
      backend_.ToggleFullScreen();
      Resized();
      break;
    case FrontKey::LANGUAGE:
      SwitchLanguage(OtherLanguage(language_));
      break;
    case FrontKey::NOTHING:
      break;
  }
}

void FrontLoop::HandlePad(PadButton button, bool down) {
  if (!down) {
    repeat_.Release(PadSource(button));
    return;
  }
  input_method_ = InputMethod::PAD;
  const PadMeaning meaning = MeaningOfPad(button);
  if (meaning.closes_help) {
    if (play_.HelpOpen()) {
      play_.CloseHelp();
      dirty_ = true;
    }
  } else if (meaning.key != 0) {
    HandleKey(meaning.key, false);
  } else if (meaning.action != NavAction::NONE) {
    // Over the help a button closes it, as a key does (A as a click does), or turns its page.
    if (TurnHelpPage()) return;
    if (play_.HelpOpen()) {
      play_.CloseHelp();
      dirty_ = true;
      return;
    }
    Navigate(meaning.action);
    repeat_.Hold(meaning.action, PadSource(button), WallMs());
  }
}

void FrontLoop::Navigate(NavAction action) {
  if (action == NavAction::NONE || play_.HelpOpen()) return;
  dirty_ = true;
  if (!play_.LevelInPlay()) {
    const std::vector<TitleItem> items = TitleItems(*canvas_, overlay_drawn_.help_label.w > 0);
    if (items.empty()) return;
    // The first key shows where the highlight stands; the next ones move it or choose.
    if (!title_focus_.Shown()) {
      title_focus_.Show();
      return;
    }
    const int count = static_cast<int>(items.size());
    switch (action) {
      case NavAction::UP:
      case NavAction::LEFT:
        title_focus_.Step(-1, count);
        break;
      case NavAction::DOWN:
      case NavAction::RIGHT:
      case NavAction::NEXT:
        title_focus_.Step(1, count);
        break;
      case NavAction::PREVIOUS:
        title_focus_.Step(-1, count);
        break;
      case NavAction::CHOOSE: {
        const TitleItem& item = items[static_cast<std::size_t>(title_focus_.Index(count))];
        if (item.help) {
          play_.ToggleHelp();
        } else {
          // The very press the mouse makes at the button's middle.
          input_.PressCanvas(item.x + item.w / 2, item.y + item.h / 2);
        }
        break;
      }
      case NavAction::NONE:
        break;
    }
    return;
  }
  if (!play_.CanvasRuns()) {
    // A paused level wakes on a choice as on a click, and nothing drops.
    if (action == NavAction::CHOOSE) input_.PressCanvas(cursor_.PressX(), cursor_.PressY());
    return;
  }
  if (!cursor_.Shown()) {
    cursor_.Show(pointer_on_field_, pointer_cx_, pointer_cy_);
    return;
  }
  switch (action) {
    case NavAction::UP: cursor_.Move(0, -1); break;
    case NavAction::DOWN: cursor_.Move(0, 1); break;
    case NavAction::LEFT: cursor_.Move(-1, 0); break;
    case NavAction::RIGHT: cursor_.Move(1, 0); break;
    case NavAction::CHOOSE: input_.PressCanvas(cursor_.PressX(), cursor_.PressY()); break;
    case NavAction::NEXT:
    case NavAction::PREVIOUS:
    case NavAction::NONE: break;
  }
}

bool FrontLoop::TabLeavesField(bool back) const {
  if (modal_ || play_.HelpOpen()) return false;  // the message's keys; a Tab closes the help
  if (play_.LevelInPlay()) return true;          // the cursor moves by the arrows alone
  const std::vector<TitleItem> items = TitleItems(*canvas_, overlay_drawn_.help_label.w > 0);
  return title_focus_.TabLeaves(back, static_cast<int>(items.size()));
}

void FrontLoop::RepeatHeld() {
  for (NavAction action = repeat_.Due(WallMs()); action != NavAction::NONE; action = repeat_.Due(WallMs())) {
    Navigate(action);
    SyncPlayState();
  }
}

void FrontLoop::HideFocus() {
  input_method_ = InputMethod::MOUSE;
  if (!cursor_.Shown() && !title_focus_.Shown()) return;
  cursor_.Hide();
  title_focus_.Hide();
  dirty_ = true;
}

FocusTarget FrontLoop::FocusNow(const CanvasView& view) const {
  if (play_.LevelInPlay()) {
    if (!cursor_.Shown()) return {};
    return FocusTargetFromCanvas(view, cursor_.Left(), cursor_.Top(), FIELD_CELL_PX, FIELD_CELL_PX);
  }
  if (!title_focus_.Shown()) return {};
  const std::vector<TitleItem> items = TitleItems(*canvas_, overlay_drawn_.help_label.w > 0);
  if (items.empty()) return {};
  const TitleItem& item = items[static_cast<std::size_t>(title_focus_.Index(static_cast<int>(items.size())))];
  if (item.help) {
    const UiRect& label = overlay_drawn_.help_label;
    return FocusTarget{label.x, label.y, label.w, label.h};
  }
  return FocusTargetFromCanvas(view, item.x, item.y, item.w, item.h);
}

int FrontLoop::TitleThemeNow() const {
  if (play_.LevelInPlay()) return -1;
  const std::vector<TitleItem> items = TitleItems(*canvas_, overlay_drawn_.help_label.w > 0);
  if (items.empty()) return -1;
  if (title_focus_.Shown()) return items[static_cast<std::size_t>(title_focus_.Index(static_cast<int>(items.size())))].theme;
  if (!pointer_on_field_) return -1;
  for (const TitleItem& item : items) {
    if (item.Covers(pointer_cx_, pointer_cy_)) return item.theme;
  }
  return -1;
}

bool FrontLoop::PressesHelpLabel(const FrontEvent& event) {
  // Only the title screen shows the label, and only a running canvas hears presses there.
  if (!event.left || play_.LevelInPlay() || !play_.CanvasRuns()) return false;
  const UiRect& label = overlay_drawn_.help_label;
  const CanvasView view = backend_.View();
  if (label.w <= 0 || view.window_w <= 0 || view.window_h <= 0) return false;
  // Presses come in window coordinates, the overlay is laid out in output pixels.
  int px = 0, py = 0;
  OutputPointFromWindow(view, event.x, event.y, px, py);
  if (px < label.x || py < label.y || px >= label.x + label.w || py >= label.y + label.h) return false;
  play_.ToggleHelp();
  dirty_ = true;
  return true;
}

bool FrontLoop::PressesTitleTarget(const FrontEvent& event) {
  if (!touch_ || !event.left || play_.LevelInPlay() || !play_.CanvasRuns()) return false;
  const CanvasView view = backend_.View();
  const std::vector<TitleItem> items = TitleItems(*canvas_, overlay_drawn_.help_label.w > 0);
  int px = 0, py = 0;
  OutputPointFromWindow(view, event.x, event.y, px, py);
  int cx = 0, cy = 0;
  if (CanvasPointFromWindow(view, event.x, event.y, cx, cy)) {
    for (const TitleItem& item : items) {
      if (item.Covers(cx, cy)) return false;
    }
  }
  const int found = TitleItemAt(items, view, overlay_drawn_.help_label, px, py, WindowUnitsPx(OVERLAY_THUMB_PX, view));
  if (found < 0) return false;
  const TitleItem& item = items[static_cast<std::size_t>(found)];
  if (item.help) {
    play_.ToggleHelp();
    dirty_ = true;
  } else {
    // The very press the finger would have made at the button's middle.
    input_.PressCanvas(item.x + item.w / 2, item.y + item.h / 2);
  }
  return true;
}

bool FrontLoop::TurnHelpPage() {
  if (!play_.HelpOpen() || overlay_drawn_.help_pages <= help_page_ + 1) return false;
  ++help_page_;
  dirty_ = true;
  return true;
}

void FrontLoop::SwitchLanguage(Language language) {
  language_ = language;
  backend_.ShowLanguage(language);
  Redraw();
}

void FrontLoop::DropPendingPresses() {
  const auto is_press = [](const FrontEvent& event) {
    switch (event.kind) {
      case FrontEvent::Kind::PRESS:
        return true;
      case FrontEvent::Kind::KEY:
        return NavActionOfKey(event.key) == NavAction::CHOOSE;
      case FrontEvent::Kind::PAD:
        return event.down && MeaningOfPad(event.pad).action == NavAction::CHOOSE;
      default:
        return false;
    }
  };
  std::erase_if(events_, is_press);
}

void FrontLoop::SyncPlayState() {
  const PlayChange change = input_.Sync();
  if (change.pause_changed) dirty_ = true;
  if (play_.LevelInPlay() != level_seen_) {
    level_seen_ = play_.LevelInPlay();
    // A player on keys or a controller finds the highlight or the cursor waiting on the new screen.
    const bool keyed = cursor_.Shown() || title_focus_.Shown();
    cursor_.Hide();
    title_focus_.Hide();
    if (keyed && level_seen_) cursor_.Show(false, 0, 0);
    if (keyed && !level_seen_) title_focus_.Show();
    dirty_ = true;
  }
  if (!change.canvas_runs_changed) return;
  // Running again: the time the canvas stood is left out (the pointer follows in ApplyPointer).
  if (input_.CanvasRunsShown()) clock_.LeaveOut(WallMs());
  dirty_ = true;
}

void FrontLoop::ToggleMute() {
  play_.ToggleMute();
  backend_.SetMuted(play_.Muted());
  badge_until_ = play_.Muted() ? 0 : WallMs() + FRONT_SOUND_BADGE_MS;
  dirty_ = true;
}

void FrontLoop::ExpireBadge() {
  if (badge_until_ != 0 && WallMs() >= badge_until_) {
    badge_until_ = 0;
    dirty_ = true;
  }
}

void FrontLoop::Redraw() {
  dirty_ = true;
  overlay_stale_ = true;
}

void FrontLoop::Resized() {
  Redraw();
  settle_until_ = WallMs() + FRONT_SETTLE_MS;
}

// --- drawing -------------------------------------------------------------------------------------

GameFigures FrontLoop::Figures() const {
  return figures_source_ != nullptr ? figures_source_->Read() : GameFigures{};
}

OverlayScene FrontLoop::Scene(const CanvasView& view) {
  const GameFigures figures = Figures();
  const std::int64_t now = canvas_->NowMs();
  hint_.Observe(figures.level, now);
  OverlayScene scene;
  scene.badge = play_.Muted() ? SoundBadge::MUTED : badge_until_ != 0 ? SoundBadge::SOUND_ON : SoundBadge::NONE;
  scene.level_in_play = play_.LevelInPlay();
  hint_shown_ = false;
  if (scene.level_in_play && play_.StatusShown()) {
    hint_shown_ = hint_.Showing(now);
    if (hint_shown_) {
      scene.hint = HintText(figures, language_, touch_, input_method_);
    } else {
      scene.items = StatusItems(figures, language_);
    }
  }
  // Without the game's figures (a bare canvas in a test or tool) there is no game to help with.
  scene.help_label = !scene.level_in_play && figures_source_ != nullptr;
  scene.help_open = play_.HelpOpen();
  if (!scene.help_open) help_page_ = 0;  // the help opens on its first page
  if (scene.help_open) {
    scene.help_lines = HelpLines(figures, play_.Keys().FullScreenName(), language_, touch_,
                                 touch_ ? HelpButtons(language_, full_screen_) : std::vector<HelpButton>{});
  }
  scene.help_page = help_page_;
  scene.language = language_;
  scene.touch = touch_;
  scene.pad = input_method_ == InputMethod::PAD;
  scene.least_text_px = small_screen_ ? ReadableTextPx(view) : 0;
  scene.pause_shown = !scene.help_open && input_.PauseShown();
  scene.focus = FocusNow(view);
  scene.title_prompt = scene.help_label;
  scene.title_theme = scene.title_prompt ? TitleThemeNow() : -1;
  return scene;
}

void FrontLoop::Compose(const CanvasView& view) {
  backend_.DrawCanvas(*canvas_, view);
  OverlayScene scene = Scene(view);
  // A retained overlay stays on the screen: most frames move mice, not figures.
  if (!backend_.OverlayRetained() || overlay_stale_ || scene != scene_shown_ || !(view == overlay_view_)) {
    OverlayPainter& painter = backend_.BeginOverlay();
    overlay_drawn_ = DrawOverlay(painter, measures_.Over(painter), view, scene);
    scene_shown_ = std::move(scene);
    overlay_view_ = view;
    overlay_stale_ = false;
  }
}

void FrontLoop::RenderFrame() {
  // Frames are paced from their start, so the time a frame takes does not lower the rate.
  last_present_ = WallMs();
  Compose(backend_.View());
  backend_.Present();
  drawn_revision_ = canvas_->Revision();
  dirty_ = false;
  ++frames_drawn_;
}

bool FrontLoop::NeedsDraw() const {
  return dirty_ || canvas_->Revision() != drawn_revision_ || WallMs() < settle_until_;
}

void FrontLoop::DrawIfDue() {
  // The loop paces itself even with vsync, which some systems claim and do not do (a virtual X
  // server); WaitMs wakes it when the frame is due.
  if (!NeedsDraw() || WallMs() < last_present_ + FRONT_FRAME_MS) return;
  RenderFrame();
}

int FrontLoop::WaitMs() const {
  const std::uint64_t now = WallMs();
  LoopWake wake;
  wake.frame_wait = static_cast<double>(last_present_ + FRONT_FRAME_MS > now ? last_present_ + FRONT_FRAME_MS - now : 0);
  wake.needs_draw = NeedsDraw();
  wake.canvas_runs = play_.CanvasRuns();  // a paused level sleeps until the player comes back
  wake.canvas_now = canvas_->NowMs();
  wake.canvas_next = canvas_->NextWakeMs();
  wake.hint_end = hint_.EndsAtMs();  // the hint and the speaker's moment end by themselves
  if (badge_until_ != 0) wake.badge_wait = static_cast<double>(badge_until_ > now ? badge_until_ - now : 0);
  const int wait = LoopWaitMs(wake);
  // A held direction repeats by the wall clock, paused or not.
  const int repeat = repeat_.WaitMs(now);
  return repeat < 0 ? wait : wait < 0 ? repeat : std::min(wait, repeat);
}

void FrontLoop::ApplyPointer() {
  // The bomb pointer would promise a bomb on a stopped level, and a message has the arrow.
  const PointerOverride override = busy_depth_ > 0                 ? PointerOverride::WAIT
                                   : modal_ || !input_.CanvasRunsShown() ? PointerOverride::ARROW
                                                                 : PointerOverride::NONE;
  const double scale = backend_.PointerScale(backend_.View());
  if (canvas_->PointerRevision() == applied_pointer_ && scale == applied_pointer_scale_ &&
      override == applied_override_) {
    return;
  }
  applied_pointer_ = canvas_->PointerRevision();
  applied_pointer_scale_ = scale;
  applied_override_ = override;
  backend_.ShowPointer(ChoosePointer(canvas_->Pointer(), scale, override));
}

FrontSnapshot FrontLoop::Snapshot() const {
  FrontSnapshot shot;
  shot.level_in_play = play_.LevelInPlay();
  shot.paused = play_.Paused();
  shot.muted = play_.Muted();
  shot.message_open = modal_;
  shot.help_open = play_.HelpOpen();
  shot.canvas_runs = play_.CanvasRuns();
  shot.hint_shown = hint_shown_;
  shot.status_strip = overlay_drawn_.strip;
  shot.help_panel = overlay_drawn_.help_panel;
  shot.help_pages = overlay_drawn_.help_pages;
  shot.help_page = overlay_drawn_.help_page;
  shot.help_pictures = overlay_drawn_.help_pictures;
  const CanvasView view = overlay_view_;
  shot.least_text = view.output_h > 0 ? overlay_drawn_.least_text_px * view.window_h / static_cast<double>(view.output_h) : 0;
  shot.frames = frames_drawn_;
  shot.turns = turns_;
  shot.language = language_;
  if (!play_.LevelInPlay() && title_focus_.Shown()) {
    const int count = static_cast<int>(TitleItems(*canvas_, overlay_drawn_.help_label.w > 0).size());
    if (count > 0) shot.highlight = title_focus_.Index(count);
  }
  shot.cursor_shown = play_.LevelInPlay() && cursor_.Shown();
  shot.objects.reserve(static_cast<std::size_t>(canvas_->ObjectCount()));
  for (int i = 0; i < canvas_->ObjectCount(); ++i) {
    const TemplateDesc* desc = canvas_->Template(canvas_->GetTemplate(canvas_->ObjectAt(i)));
    shot.objects.push_back(desc != nullptr ? desc->name : std::string());
  }
  return shot;
}

// --- services ------------------------------------------------------------------------------------

void FrontLoop::SeedRandom() { random_.Seed(has_fixed_seed_ ? fixed_seed_ : backend_.EntropySeed()); }

void FrontLoop::PlaySound(std::span<const std::uint8_t> wav, bool /*flag: always once, at once*/) {
  if (!wav.empty()) backend_.PlayGameSound(wav);
}

void FrontLoop::StopSound() {
  // Every sound: a screen change leaves silence, and the mating tune plays alone.
  backend_.StopSounds();
  mix_.Clear();
}

void FrontLoop::PlayTemplateSound(TemplateId tmpl) {
  const TemplateDesc* desc = canvas_->Template(tmpl);
  if (desc != nullptr && !desc->sound.empty() && mix_.Admit(tmpl, canvas_->NowMs())) backend_.PlayEffect(desc->sound);
}

void FrontLoop::BeginBusy() {
  ++busy_depth_;
  ApplyPointer();
}

void FrontLoop::EndBusy() {
  busy_depth_ = std::max(busy_depth_ - 1, 0);
  ApplyPointer();
}

void FrontLoop::ShowMessage(const std::string& text, int icon, const std::string& title) {
  ++messages_shown_;
  if (quit_) return;
  // A press made on a level that is ending belongs to it, not to the next screen; the level is
  // closed now and would only refuse it, and its buzz would cut the end sound short. So it goes.
  backend_.PollEvents(*this);
  DropPendingPresses();
  modal_ = true;
  ApplyPointer();
  backend_.RunMessage(text, icon, title, *this);
  modal_ = false;
  // The dialog had the keys' and the buttons' ups: nothing stays held.
  repeat_.Clear();
  // The time the player spent reading does not count: the canvas clock goes on from here.
  clock_.LeaveOut(WallMs());
  ApplyPointer();
  dirty_ = true;
}
