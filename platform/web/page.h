#pragma once
#include <string>

#include "engine/engine.h"

// What the game asks of the page it runs in (pre.js holds the other side).
namespace web {

/// The canvas size in device pixels and the safe-area insets in the same pixels.
struct PageMetrics {
    int width = 0, height = 0;
    engine::Insets safeArea;
};

/// The page's viewport at its devicePixelRatio, and CSS env(safe-area-inset-*) scaled alike.
PageMetrics ReadPageMetrics();
/// The viewport or the safe area has changed since the last ReadPageMetrics.
bool PageChanged();
/// Gives the canvas element a CSS box of its pixel size, so that SDL makes its window at the
/// pixel size (call before the window is made).
void PrepareCanvas(int width, int height);
/// Sizes the canvas element's CSS box to the viewport, after SDL has set its pixel size.
void FitCanvasToViewport();

/// Every SVG under the asset root has been decoded by the page (decoding is asynchronous, so it
/// starts before the game and the game waits for it).
void StartDecodingArt(const std::string& artRoot);
bool ArtDecoded();

/// Puts a problem where the game would be (a bad option in the address, no WebGL).
void ShowProblem(const std::string& text);
/// One control-channel answer line to the page's script that sent the command.
void SendAnswer(const std::string& line);
/// Tells the page the first frame is on screen (for its load-time figure).
void MarkFirstFrame();
/// How long the game's own part of a frame took, for the page's long-frame figures.
void NoteFrameWork(double milliseconds);
/// Opens an address in a new tab, with no way back to this page from it.
void OpenInNewTab(const std::string& url);
/// A short buzz through the browser's vibrate call, where it has one.
void Vibrate(int milliseconds);

}  // namespace web
