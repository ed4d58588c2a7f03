#include "engine/host/HostOverlay.h"

#include <cmath>
#include <string>

#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Gui.h"

namespace {
const Name kCancel("Cancel");
const Name kSubmit("Submit");
const Name kClick("Mouse0");
constexpr float kCardWidth = 640.0f;
constexpr float kCardHeight = 360.0f;
constexpr float kMargin = 28.0f;
}  // namespace

void HostOverlay::Update() {
  if (!host || host->Screen() == HostScreen::None) return;
  // A video is only skipped on purpose (Esc), so a stray click does not cost the reward. Cards
  // close with a click or Enter, not Esc: in a level Esc is the pause key, and the card that
  // pausing brings up must not unpause the game as it goes.
  bool close = host->Screen() == HostScreen::RewardedVideo
                   ? Input::GetButtonDown(kCancel)
                   : Input::GetButtonDown(kClick) || Input::GetButtonDown(kSubmit);
  if (close) host->Skip();
}

void HostOverlay::OnGUI() {
  if (!host || host->Screen() == HostScreen::None) return;
  float width = float(Screen::Width()), height = float(Screen::Height());
  GUI::Box({0.0f, 0.0f, width, height}, Color(0.0f, 0.0f, 0.0f, 0.75f));
  GuiRect card{(width - kCardWidth) * 0.5f, (height - kCardHeight) * 0.5f, kCardWidth, kCardHeight};
  GUI::Box(card, Color(0.09f, 0.12f, 0.17f, 0.97f));
  GUI::Box({card.x, card.y, card.width, 4.0f}, Color(0.95f, 0.6f, 0.2f, 1.0f));

  GUIStyle title;
  title.fontSize = 26.0f;
  title.textColor = Color(1.0f, 0.95f, 0.3f, 1.0f);
  GUI::Label({card.x + kMargin, card.y + kMargin, card.width - 2 * kMargin, 40.0f}, host->Title(),
             title);

  GUIStyle body;
  body.fontSize = 16.0f;
  body.wordWrap = true;
  body.textColor = Color(0.9f, 0.92f, 0.95f, 1.0f);
  GUI::Label({card.x + kMargin, card.y + kMargin + 52.0f, card.width - 2 * kMargin,
              card.height - 2 * kMargin - 100.0f},
             host->Body(), body);

  std::string footer;
  if (host->Screen() == HostScreen::RewardedVideo) {
    int seconds = int(std::ceil(std::max(0.0f, host->SecondsLeft())));
    footer = "Reward in " + std::to_string(seconds) + " s   ·   Esc: skip (no reward)";
  } else {
    footer = "Click or Enter to close";
  }
  GUIStyle hint;
  hint.fontSize = 14.0f;
  hint.textColor = Color(0.7f, 0.75f, 0.8f, 1.0f);
  GUI::Label(
      {card.x + kMargin, card.y + card.height - kMargin - 20.0f, card.width - 2 * kMargin, 24.0f},
      footer, hint);
}

void RegisterHostClasses() {
  RegisterClass<HostOverlay>("HostOverlay");
}
