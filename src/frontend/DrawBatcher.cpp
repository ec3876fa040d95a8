#include "frontend/DrawBatcher.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace cab::frontend {

namespace {

enum class Mode { Gui, Plain, PlainOpaque };

struct Box {
    float x0, y0, x1, y1;
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    void Add(const Box& o) {
        x0 = std::min(x0, o.x0);
        y0 = std::min(y0, o.y0);
        x1 = std::max(x1, o.x1);
        y1 = std::max(y1, o.y1);
    }
};

struct Range {
    unsigned first, count;
};

struct Batch {
    Mode mode;
    ImVec4 clip;
    ImTextureID texture;
    unsigned vtxOffset;
    Box box;
    std::vector<Range> ranges;

    bool SameState(Mode m, const ImDrawCmd& c) const {
        return mode == m && texture == c.TextureId && vtxOffset == c.VtxOffset && clip.x == c.ClipRect.x &&
               clip.y == c.ClipRect.y && clip.z == c.ClipRect.z && clip.w == c.ClipRect.w;
    }
};

// What the command's triangles can touch: their bounds, within its clip rectangle. `opaque` says
// whether every vertex is fully opaque.
Box BoundsOf(const ImDrawList& list, const ImDrawCmd& c, bool& opaque) {
    Box b{1e30f, 1e30f, -1e30f, -1e30f};
    opaque = true;
    for (unsigned i = 0; i < c.ElemCount; ++i) {
        const ImDrawVert& v =
            list.VtxBuffer[static_cast<int>(c.VtxOffset + list.IdxBuffer[static_cast<int>(c.IdxOffset + i)])];
        b.x0 = std::min(b.x0, v.pos.x);
        b.y0 = std::min(b.y0, v.pos.y);
        b.x1 = std::max(b.x1, v.pos.x);
        b.y1 = std::max(b.y1, v.pos.y);
        if ((v.col >> IM_COL32_A_SHIFT & 0xFF) != 0xFF) opaque = false;
    }
    // A pixel is drawn when its centre is inside a triangle (on a shared edge, by one of the two
    // only), so shapes that merely touch never draw the same pixel. The scissor box is the clip
    // rectangle rounded down to whole pixels: up to one more each way.
    b.x0 = std::max(b.x0, c.ClipRect.x - 1);
    b.y0 = std::max(b.y0, c.ClipRect.y - 1);
    b.x1 = std::min(b.x1, c.ClipRect.z + 1);
    b.y1 = std::min(b.y1, c.ClipRect.w + 1);
    return b;
}

}  // namespace

void StartShape(ImDrawList& list) {
    if (list.CmdBuffer.Size > 0 && list.CmdBuffer.back().ElemCount > 0) list.AddDrawCmd();
}

BatchStats Rebatch(ImDrawList& list, unsigned firstIndex, const FillCallbacks& fills) {
    BatchStats stats;
    // The first command at or after the index: commands before it drew only what was there.
    int firstCmd = list.CmdBuffer.Size;
    while (firstCmd > 0 && list.CmdBuffer[firstCmd - 1].IdxOffset >= firstIndex) --firstCmd;
    if (firstCmd >= list.CmdBuffer.Size) return stats;
    const unsigned idxBase = list.CmdBuffer[firstCmd].IdxOffset;
    const std::vector<ImDrawIdx> indices(list.IdxBuffer.Data + idxBase,
                                         list.IdxBuffer.Data + list.IdxBuffer.Size);
    const std::vector<ImDrawCmd> source(list.CmdBuffer.Data + firstCmd,
                                        list.CmdBuffer.Data + list.CmdBuffer.Size);
    list.CmdBuffer.resize(firstCmd);

    unsigned written = idxBase;  // where the next batch's indices go in the list
    Mode emitted = Mode::Gui;    // the mode the rebuilt list is drawing in
    auto push = [&](const ImDrawCmd& c) { list.CmdBuffer.push_back(c); };
    auto switchTo = [&](Mode m) {
        if (m == emitted) return;
        ImDrawCmd cb;
        cb.ClipRect = list._CmdHeader.ClipRect;
        cb.TextureId = list._CmdHeader.TextureId;
        cb.VtxOffset = list._CmdHeader.VtxOffset;
        cb.IdxOffset = written;
        cb.ElemCount = 0;
        if (m == Mode::Gui) {
            cb.UserCallback = ImDrawCallback_ResetRenderState;
        } else if (m == Mode::Plain || !fills.opaque) {
            cb.UserCallback = fills.plain;
            cb.UserCallbackData = fills.plainData;
        } else {
            cb.UserCallback = fills.opaque;
            cb.UserCallbackData = fills.opaqueData;
        }
        push(cb);
        emitted = m;
        if (!fills.opaque && m == Mode::PlainOpaque) emitted = Mode::Plain;
    };
    std::vector<Batch> batches;
    auto flush = [&] {
        for (const Batch& b : batches) {
            switchTo(b.mode);
            ImDrawCmd c;
            c.ClipRect = b.clip;
            c.TextureId = b.texture;
            c.VtxOffset = b.vtxOffset;
            c.IdxOffset = written;
            c.ElemCount = 0;
            for (const Range& r : b.ranges) {
                std::copy_n(indices.begin() + (r.first - idxBase), r.count, list.IdxBuffer.Data + written);
                written += r.count;
                c.ElemCount += r.count;
            }
            push(c);
            ++stats.drawsAfter;
        }
        batches.clear();
    };

    Mode mode = Mode::Gui;  // the mode of the original list at the command being read
    for (const ImDrawCmd& c : source) {
        if (c.UserCallback) {
            if (c.UserCallback == ImDrawCallback_ResetRenderState) {
                mode = Mode::Gui;
            } else if (c.UserCallback == fills.plain || (fills.opaque && c.UserCallback == fills.opaque)) {
                mode = Mode::Plain;
            } else {
                // Someone else's callback: it may do anything, so it is a wall.
                flush();
                switchTo(mode);
                ImDrawCmd copy = c;
                copy.IdxOffset = written;
                push(copy);
            }
            continue;
        }
        if (c.ElemCount == 0) continue;
        ++stats.drawsBefore;
        bool opaque = false;
        const Box box = BoundsOf(list, c, opaque);
        const Mode m = mode == Mode::Plain && opaque ? Mode::PlainOpaque : mode;
        // Back past the batches it does not overlap, to the nearest one drawn the same way; or,
        // when there is none, a batch of its own just after the last one it overlaps (as early
        // as it can go, where more of its kind can join it without covering anything).
        size_t at = 0;
        Batch* join = nullptr;
        for (size_t k = batches.size(); k-- > 0;) {
            if (batches[k].SameState(m, c)) {
                join = &batches[k];
                break;
            }
            if (batches[k].box.Overlaps(box)) {
                at = k + 1;
                break;
            }
        }
        if (join) {
            join->box.Add(box);
        } else {
            join = &*batches.insert(batches.begin() + static_cast<std::ptrdiff_t>(at),
                                    Batch{m, c.ClipRect, c.TextureId, c.VtxOffset, box, {}});
        }
        join->ranges.push_back({c.IdxOffset, c.ElemCount});
    }
    flush();
    switchTo(mode);
    for (int i = firstCmd; i < list.CmdBuffer.Size; ++i)
        if (list.CmdBuffer[i].UserCallback) ++stats.switchesAfter;
    // Indices no command drew (none, as ImGui builds lists) are let go, so that what is added
    // next lands where the open command expects it.
    list.IdxBuffer.resize(static_cast<int>(written));
    list._IdxWritePtr = list.IdxBuffer.Data + written;
    // The command further drawing goes into, as ImGui keeps one open at the end.
    ImDrawCmd open;
    open.ClipRect = list._CmdHeader.ClipRect;
    open.TextureId = list._CmdHeader.TextureId;
    open.VtxOffset = list._CmdHeader.VtxOffset;
    open.IdxOffset = written;
    open.ElemCount = 0;
    push(open);
    return stats;
}

}  // namespace cab::frontend
