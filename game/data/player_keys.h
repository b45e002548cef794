#pragma once
// Every key the game keeps in the engine's settings store. Integers read as 0 and texts as
// "" while absent.
namespace proQuillo::PlayerKeys {

inline constexpr const char* CurLevel = "CurLevel";           // int: current level, from 0
inline constexpr const char* MyMoney = "MyMoney";             // int: coins, 0 to 9999
inline constexpr const char* MyBest = "MyBest";               // int: best record; <= 0 marks a first run
inline constexpr const char* CurSkinIndex = "CurSkinIndex";   // int: written by the seeding only
inline constexpr const char* SkinLockState = "SkinLockState"; // text: one character a skin, "0" locked
inline constexpr const char* SelectID = "SelectID";           // int: the selected skin
inline constexpr const char* TogMusic = "TogMusic";           // int: music switch, non-zero on
inline constexpr const char* TogSound = "TogSound";           // int: sound-effect switch
inline constexpr const char* TogShake = "TogShake";           // int: vibration switch
inline constexpr const char* Language = "Language";           // text: interface language ("zh", "en"); absent: the system's
inline constexpr const char* MyParameter1 = "MyParameter1";   // int: index of the map being played
inline constexpr const char* MyParameter2 = "MyParameter2";   // int: spare counter
inline constexpr const char* MaxRoundCount = "MaxRoundCount"; // int: highest level reached
inline constexpr const char* LevelStars = "LevelStars";       // text: best stars per level, a digit each
inline constexpr const char* BGSoundSwitch = "BGSoundSwitch"; // text: "false" silences music
inline constexpr const char* FMouseSwitch = "FMouseSwitch";   // text: "false" silences sound effects
inline constexpr const char* UnrealUid = "UnrealUid";         // text: rankings identity
inline constexpr const char* PlayerAvatar = "PlayerAvatar";   // int: avatar number for the rankings

}  // namespace proQuillo::PlayerKeys

namespace proQuillo {

// On a first run (stored "MyBest" <= 0) writes the starting player data: level 0, no coins,
// best 1, skin 1 selected and the only one unlocked, every switch on. Any other install is
// left as it is, even with keys missing. Start-up calls this before anything reads the store.
void SeedFirstRunData();

}  // namespace proQuillo
