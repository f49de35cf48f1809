// The three animated maze generators. Each turns the fully walled grid that SetupMaze laid out and
// DrawGrid drew into a perfect maze, erasing every wall it opens and delaying after each.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/maze_context.h"

namespace quorvel {

void GenerateDFS(MazeContext& ctx);
void GeneratePrim(MazeContext& ctx);
void GenerateKruskal(MazeContext& ctx);

// The union-find operations of GenerateKruskal on UnionParent: an entry below 0 marks a root and
// holds its set's size negated. FindSet compresses the path it walks; UnionSets joins two roots.
int32_t FindSet(std::vector<int32_t>& parent, int32_t x);
void UnionSets(std::vector<int32_t>& parent, int32_t a, int32_t b);

}  // namespace quorvel
