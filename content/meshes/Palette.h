/*
 * Names one shared set of colours, each built by Hex from a red, green and blue value with alpha
 * left at 1. Being `inline const`, each colour is a single object across the files that include
 * it. Hex is not constexpr, so the values may be filled in at start-up, and other static
 * initialisers must not depend on them.
 */
#pragma once
// The island's colours: bright, warm, a little toy-like.
#include "content/meshes/MeshBuilder.h"

namespace island_art::palette {

inline const Color kGrass = Hex(0x7CC95A);
inline const Color kGrassLight = Hex(0x8BD466);
inline const Color kGrassDark = Hex(0x62B04A);
inline const Color kEarth = Hex(0xA8794B);
inline const Color kEarthDark = Hex(0x7D5634);
inline const Color kSand = Hex(0xF2DCA6);
inline const Color kStone = Hex(0xC9C2B6);
inline const Color kStoneDark = Hex(0x9E978C);
inline const Color kWood = Hex(0x8B5A2B);
inline const Color kWoodLight = Hex(0xB07A45);
inline const Color kWhite = Hex(0xFFFFFF);
inline const Color kCream = Hex(0xFFF4E0);
inline const Color kDark = Hex(0x2A2A30);
inline const Color kWindow = Hex(0x6EC3F0);
inline const Color kRoofRed = Hex(0xE8553F);
inline const Color kRoofOrange = Hex(0xF28C3A);
inline const Color kRoofBlue = Hex(0x3F6FD8);
inline const Color kGold = Hex(0xFFC61A);
inline const Color kGoldLight = Hex(0xFFE066);
inline const Color kGoldDark = Hex(0xD99A0B);

inline const Color kSea = Hex(0x35B6E6);
inline const Color kSeaDeep = Hex(0x2496D6);
inline const Color kSeaLight = Hex(0x5FD0F0);

}  // namespace island_art::palette
