#pragma once
// The looks of the settings panel and the splash, on the empty panels the HUD's builder made.
class UI_Panel_Settings;
class UI_Panel_Splash;

// The rows of the player's settings, the support and chat buttons and the version line, on the
// panel's card, each wired to the panel.
void BuildSettingsPanelLook(UI_Panel_Settings* panel);
// The splash covers the screen from the start and fades out when the panel manager hides it.
void BuildSplashLook(UI_Panel_Splash* panel);

// Reads the player's settings from the running engine's save store (the device's language for a
// player who never chose) and applies them; from then on they are stored as they change.
void StartPlayerSettings();
