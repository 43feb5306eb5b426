/*
 * Carries calls from C++ to the page's JavaScript objects and brings their answers back. Each
 * function in web:: goes through an EM_JS stub, whose body runs synchronously as JavaScript. Only
 * numbers cross, so text goes over as an address in WebAssembly memory and yes-or-no answers come
 * back as 0 or 1.
 */
#include "platform/web/page.h"

#include <emscripten.h>

namespace {

// The address counts bytes while HEAP32 is indexed in 4-byte ints, hence the shift: address 1024
// is index 256. Six ints are written, so the caller's array must hold that many.
EM_JS(void, mixcup_page_metrics, (int* out), {
    const m = Module.mixcupPage.metrics();
    for (let i = 0; i < 6; ++i) HEAP32[(out >> 2) + i] = m[i];
});
EM_JS(int, mixcup_page_changed, (), { return Module.mixcupPage.takeChanged() ? 1 : 0; });
EM_JS(void, mixcup_prepare_canvas, (int width, int height),
      { Module.mixcupPage.prepareCanvas(width, height); });
EM_JS(void, mixcup_fit_canvas, (), { Module.mixcupPage.fitCanvas(); });
EM_JS(void, mixcup_decode_art, (const char* root),
      { Module.mixcupArt.decodeAll(UTF8ToString(root)); });
EM_JS(int, mixcup_art_decoded, (), { return Module.mixcupArt.done ? 1 : 0; });
EM_JS(void, mixcup_send_answer, (const char* line),
      { Module.mixcupControl.answer(UTF8ToString(line)); });
EM_JS(void, mixcup_show_problem, (const char* text),
      { Module.mixcupPage.showProblem(UTF8ToString(text)); });
EM_JS(void, mixcup_first_frame, (), { Module.mixcupPage.firstFrame(); });
EM_JS(void, mixcup_frame_work, (double ms), { Module.mixcupPage.frameWork(ms); });
EM_JS(void, mixcup_open_tab, (const char* url),
      { window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer'); });
EM_JS(void, mixcup_vibrate, (int ms), {
    if (navigator.vibrate) navigator.vibrate(ms);
});

}  // namespace

namespace web {

PageMetrics ReadPageMetrics() {
    int m[6] = {};
    mixcup_page_metrics(m);
    // Values are matched by position alone: metrics() has to give width, height and then the
    // insets in the order engine::Insets declares them.
    return {m[0], m[1], {m[2], m[3], m[4], m[5]}};
}

bool PageChanged() {
    return mixcup_page_changed() != 0;
}

void PrepareCanvas(int width, int height) {
    mixcup_prepare_canvas(width, height);
}

void FitCanvasToViewport() {
    mixcup_fit_canvas();
}

void StartDecodingArt(const std::string& artRoot) {
    // UTF8ToString copies the text during the call, so decoding can go on after artRoot is gone.
    mixcup_decode_art(artRoot.c_str());
}

bool ArtDecoded() {
    return mixcup_art_decoded() != 0;
}

void SendAnswer(const std::string& line) {
    mixcup_send_answer(line.c_str());
}

void ShowProblem(const std::string& text) {
    mixcup_show_problem(text.c_str());
}

void MarkFirstFrame() {
    mixcup_first_frame();
}

void NoteFrameWork(double milliseconds) {
    mixcup_frame_work(milliseconds);
}

void OpenInNewTab(const std::string& url) {
    mixcup_open_tab(url.c_str());
}

void Vibrate(int milliseconds) {
    mixcup_vibrate(milliseconds);
}

}  // namespace web
