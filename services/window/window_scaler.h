// The scaler of the window: the frame buffer scaled on the processor into
// the window's own surface, at the 4:3 picture of a PC monitor with black
// around it. The frame is blown up by whole factors and then filtered down
// to the picture, so no graphics library is needed for a 320 x 200 screen.
#pragma once

#include <cstdint>
#include <vector>

struct SDL_Surface;

class FrameScaler {
  public:
    // Scales the frame into the surface. Only the rows of the window that
    // show frame rows changed since the last call are worked out again,
    // unless `whole` or the surface's size changed. Gives the window rows
    // written, [top, bottom); false when there is nothing to show.
    bool compose(SDL_Surface* target, bool whole, int& top, int& bottom);

    // The surface's size is not the one the picture was last scaled to.
    bool sizeChanged(const SDL_Surface* target) const;

  private:
    // The frame as shown last (0xRRGGBB), the picture's place in the
    // window, and the scaling tables that map window pixels to frame
    // pixels: for each column and row the two frame pixels it is filtered
    // from and the second one's weight out of 256.
    std::vector<std::uint32_t> shownRgb_;
    int shownWidth_ = 0;
    int shownHeight_ = 0;
    int surfaceWidth_ = 0;
    int surfaceHeight_ = 0;
    struct Tap {
        int first;
        int second;
        int weight;
    };
    std::vector<Tap> columnTaps_;
    std::vector<Tap> rowTaps_;
    int pictureX_ = 0, pictureY_ = 0, pictureW_ = 0, pictureH_ = 0;
    std::vector<std::uint32_t> rowCache_;  // frame rows scaled across, one per frame row
    std::vector<std::uint32_t> composed_;  // for a window surface of another pixel format
};
