#include "platform/gdi/nearest.h"

#include <algorithm>
#include <cstdlib>

namespace platform::gdi {

namespace {
constexpr int kCells = 64 * 64 * 64;

int distance(const Rgb& e, Rgb c) {
    int dr = int(e.r) - c.r, dg = int(e.g) - c.g, db = int(e.b) - c.b;
    return dr * dr + dg * dg + db * db;
}
} // namespace

void NearestColors::assign(const Rgb* colors, int count) {
    colors_.assign(colors, colors + std::max(0, count));
    cells_.assign(colors_.empty() ? 0 : kCells, 0u);
    pool_.clear();
    ready_ = true;
}

void NearestColors::clear() {
    colors_.clear();
    cells_.clear();
    pool_.clear();
    ready_ = false;
}

int NearestColors::searchAll(const Rgb* colors, int count, Rgb c) {
    int best = -1;
    int bestD = 0;
    for (int i = 0; i < count; ++i) {
        int d = distance(colors[i], c);
        if (best < 0 || d < bestD) {
            best = i;
            bestD = d;
            if (d == 0)
                break;
        }
    }
    return best;
}

void NearestColors::fillCell(std::uint32_t& cell, Rgb c) {
    const int lo[3] = {c.r & ~3, c.g & ~3, c.b & ~3};
    const int n = static_cast<int>(colors_.size());
    std::vector<int> nearDist(static_cast<size_t>(n));
    int bound = -1; // the least, over entries, of the distance to the cell's farthest colour
    for (int i = 0; i < n; ++i) {
        const Rgb& e = colors_[static_cast<size_t>(i)];
        const int v[3] = {e.r, e.g, e.b};
        int near = 0, far = 0;
        for (int k = 0; k < 3; ++k) {
            int below = v[k] - lo[k], above = lo[k] + 3 - v[k];
            int inside = below < 0 ? -below : above < 0 ? -above : 0;
            int outside = std::max(std::abs(below), std::abs(above));
            near += inside * inside;
            far += outside * outside;
        }
        nearDist[static_cast<size_t>(i)] = near;
        if (bound < 0 || far < bound)
            bound = far;
    }
    const size_t start = pool_.size();
    pool_.push_back(0);
    for (int i = 0; i < n; ++i) {
        const Rgb& e = colors_[static_cast<size_t>(i)];
        if (nearDist[static_cast<size_t>(i)] <= bound)
            pool_.push_back(std::uint32_t(i) << 24 | std::uint32_t(e.r) << 16 | std::uint32_t(e.g) << 8 |
                            e.b);
    }
    const size_t found = pool_.size() - start - 1;
    if (found == 1) {
        cell = kSingle | pool_[start + 1] >> 24;
        pool_.resize(start);
        return;
    }
    pool_[start] = static_cast<std::uint32_t>(found);
    cell = static_cast<std::uint32_t>(start + 1);
}

void NearestColors::mapRow(const std::uint32_t* rgb, std::size_t n, const std::uint32_t* value,
                           std::uint32_t mask, std::uint32_t* out) {
    if (colors_.empty()) {
        std::fill(out, out + n, 0u);
        return;
    }
    std::uint32_t* cells = cells_.data();
    // In blocks: the cells of a block are loaded before any is looked at, so
    // that their cache misses overlap.
    constexpr std::size_t kBlock = 64;
    std::uint32_t index[kBlock], cell[kBlock];
    for (std::size_t from = 0; from < n; from += kBlock) {
        const std::size_t count = std::min(kBlock, n - from);
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t v = rgb[from + i];
            index[i] = cellIndex(v);
            cell[i] = cells[index[i]];
        }
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t v = rgb[from + i];
            const Rgb c{static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v)};
            std::uint32_t cl = cell[i];
            if (cl == 0) {
                fillCell(cells[index[i]], c);
                cl = cells[index[i]];
            }
            const int k = (cl & kSingle) ? static_cast<int>(cl & 0xFF) : searchCandidates(cl - 1, c);
            out[from + i] = value[k] & mask;
        }
    }
}

int NearestColors::searchCandidates(std::uint32_t start, Rgb c) const {
    const std::uint32_t* p = pool_.data() + start;
    const std::uint32_t* end = p + 1 + p[0];
    int bestD = 1 << 30; // above any distance
    std::uint32_t best = 0;
    for (++p; p != end; ++p) {
        int dr = int(*p >> 16 & 0xFF) - c.r, dg = int(*p >> 8 & 0xFF) - c.g, db = int(*p & 0xFF) - c.b;
        int d = dr * dr + dg * dg + db * db;
        if (d < bestD) {
            bestD = d;
            best = *p;
        }
    }
    return static_cast<int>(best >> 24);
}

} // namespace platform::gdi
