#pragma once
// The parts of the game runner's state answer, one writer per part of the game, and the small
// helpers they share. Each writer adds its keys to the answer and leaves out what the running scene
// lacks. GameRunner::State puts them together; docs/game-runner.md describes every key.
#include <string>

#include <nlohmann/json.hpp>

namespace eng {
class Button;
class Component;
class GameObject;
class Text;
}  // namespace eng

namespace orvale {
class Runner;
class RunnerHost;
// The achievements' commands ("achievements_scroll").
void AddAchievementCommands(Runner& runner, RunnerHost& app);
// The map's commands: map_show, map_enter, dev_island_complete.
void AddMapCommands(Runner& runner, RunnerHost& app);
// Drawing on demand: render_ambient.
void AddRenderCommands(Runner& runner, RunnerHost& app);
}  // namespace orvale

namespace orvale::runner_state {

// Board: "cells", "board", "input" (the board's touch loop), "nodes" (the edge registry), "labels".
void AddBoard(nlohmann::json& st);
// Stack and placement: "stack", "controller", "replacePanel".
void AddStack(nlohmann::json& st);
void AddPlacement(nlohmann::json& st);
// Economy: "economy" (balances, catalogue, tiles) and "shop" (the tile shop and its upgrades).
void AddEconomy(nlohmann::json& st);
void AddShop(nlohmann::json& st);
// HUD, panels and camera: "hud", "panels", "camera".
void AddHud(nlohmann::json& st);
// Rewards: "coinPopups", "rewardPieces", "notification", "sounds", and the resources in "economy".
void AddRewards(nlohmann::json& st);
// Offers: "offers" (the doubled-income bonus, the placements granted, the offer panels).
void AddOffers(nlohmann::json& st);
// Guidance: "tutorial", "levelUp", "quest", and the resource targets in "economy".
void AddGuidance(nlohmann::json& st);
// Achievements: "achievements" (each one earned or not, the screen, the trophy, the reports).
void AddAchievements(nlohmann::json& st);
// Ambience: "ambience" (the birds in the air, the pool, the spinning objects).
void AddAmbience(nlohmann::json& st);
// Settings: "settings" (the player's settings, their stored value, the settings panel).
void AddSettings(nlohmann::json& st);

// Drawing on demand: "render" (frames drawn and skipped, what asked for the drawn ones).
void AddRender(nlohmann::json& st);

// The islands: "map" (the map's islands when it shows, the finished islands, the progress on the
// current one, the won panel).
void AddMap(nlohmann::json& st);

// The sound command "reset_sounds" (per-sound counts back to zero).
void AddSoundCommands(Runner& runner);
// Texts: "language" ("en" or "zh").
void AddLanguage(nlohmann::json& st);

// Shared by the writers.
std::string TextOf(const eng::Text* t);
bool ShownText(const eng::Text* t);
// {"text": with markup, "plain": without}, or null without a label.
nlohmann::json TextJson(const eng::Text* t);
// The plain text, or null without a label.
nlohmann::json Plain(const eng::Text* t);
bool Shown(const eng::GameObject* o);  // active in the hierarchy
bool Ready(const eng::Button* b);      // takes a tap now
bool Active(const eng::Component* c);  // its object is active itself

}  // namespace orvale::runner_state

namespace orvale {
class Runner;
// The ambience's commands ("ambience_spawn").
void AddAmbienceCommands(Runner& runner);
}  // namespace orvale
