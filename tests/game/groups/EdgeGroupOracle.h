#pragma once
// The flood-fill oracle of the edge groups, for tests: the places (cell * 6 + edge) that hold a
// record, joined along runs of equal edges around a tile and across to a facing edge of the same
// value; each set judged open (an edge faces nothing), wrong (an edge faces another value) or
// closed. Fed by a view of the board of the test's own (a scene, a runner state answer).
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "game/hex/HexMetrics.h"

struct EdgeGroupOracle {
    enum Verdict { open = 0, closed = 1, wrong = 2 };
    std::map<int32_t, int32_t> comp;  // set of every place
    std::vector<int> verdict;         // judgement of every set

    // value(cell, edge): the edge's value (0 for no tile); across(cell, edge): the cell it faces,
    // -1 for none.
    template <typename Value, typename Across>
    EdgeGroupOracle(const std::set<int32_t>& places, Value value, Across across) {
        auto facing = [&](int32_t cell, int32_t edge) {
            const int32_t n = across(cell, edge);
            return n < 0 ? 0 : value(n, HexMetrics::OppositeEdge(edge));
        };
        for (int32_t start : places) {
            if (comp.count(start)) continue;
            const int32_t id = int32_t(verdict.size());
            bool isOpen = false, isWrong = false;
            std::vector<int32_t> todo{start};
            comp[start] = id;
            while (!todo.empty()) {
                const int32_t p = todo.back();
                todo.pop_back();
                const int32_t cell = p / 6, e = p % 6, v = value(cell, e), f = facing(cell, e);
                if (f == 0) isOpen = true;
                else if (f != v) isWrong = true;
                auto visit = [&](int32_t q) {
                    if (places.count(q) && !comp.count(q)) {
                        comp[q] = id;
                        todo.push_back(q);
                    }
                };
                // Neighbouring edges of one tile with the same value (a run, wrapping past 5).
                for (int32_t d : {1, 5})
                    if (value(cell, (e + d) % 6) == v) visit(cell * 6 + (e + d) % 6);
                // The facing edge when it carries the same value.
                const int32_t n = across(cell, e);
                if (n >= 0 && f == v) visit(n * 6 + HexMetrics::OppositeEdge(e));
            }
            verdict.push_back(isWrong ? wrong : isOpen ? open : closed);
        }
    }
};
