/*
 * Holds SvgDocument::ReadSize to the size that SvgDocument::Load reports for the same file. One
 * test walks the game's art tree, where an empty result is a failure. The other passes
 * hand-written root elements through a temporary file, where an empty result is the expected
 * answer for some.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/render/svg_document.h"
#include "engine/render/texture_cache.h"

using engine::Vec2;
using engine::render::SvgDocument;

namespace {

// Completes an opening tag into a document on disk. The namespace goes right after the four
// characters of "<svg", which root must contain, even behind a prologue or comment. The path
// depends only on the process id, so a later call overwrites the file; the temporary stream closes
// before the path is returned.
std::string WriteSvg(std::string root) {
    root.insert(root.find("<svg") + 4, " xmlns=\"http://www.w3.org/2000/svg\"");
    const std::string path = ::testing::TempDir() + "mixcup_size_" + std::to_string(::getpid());
    std::ofstream(path) << root << "<rect width=\"1\" height=\"1\"/></svg>\n";
    return path;
}

}  // namespace

// Layout reads sizes without librsvg; on the game's own art it must agree with librsvg exactly,
// or headless buttons would sit elsewhere than in the window.
TEST(RenderSvgSize, ReadFromTheRootElementItMatchesLibrsvgOnEveryArtFile) {
    int files = 0;
    const std::string art = engine::render::TextureCache::DefaultAssetRoot() + "/art";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(art)) {
        if (entry.path().extension() != ".svg") continue;
        const std::string path = entry.path().string();
        const std::optional<Vec2> read = SvgDocument::ReadSize(path);
        ASSERT_TRUE(read) << path;
        std::string error;
        const auto doc = SvgDocument::Load(path, &error);
        ASSERT_TRUE(doc) << path << ": " << error;
        EXPECT_EQ(read->x, doc->size().x) << path;
        EXPECT_EQ(read->y, doc->size().y) << path;
        ++files;
    }
    // With no SVG found, the loop would check nothing and still pass.
    EXPECT_GT(files, 0);
}

TEST(RenderSvgSize, ReadsOnlyWhatIsStatedPlainlyAndLeavesTheRestToLibrsvg) {
    struct Case {
        const char* root;
        std::optional<Vec2> size;
    };
    // A viewBox states its size in its third and fourth numbers, so "0, 0, 64 48" means 64 by 48.
    // Width and height win over it when both are plain.
    const Case cases[] = {
        {R"(<?xml version="1.0"?><svg width="120" height="40.5">)", Vec2{120, 40.5f}},
        {R"(<svg width='30px' height = "20px" viewBox="0 0 3 2">)", Vec2{30, 20}},
        {R"(<svg viewBox="0, 0, 64 48">)", Vec2{64, 48}},
        {R"(<svg stroke-width="3" viewBox="0 0 10 20">)", Vec2{10, 20}},
        {R"(<svg width="10mm" height="20mm">)", std::nullopt},
        {R"(<svg width="50%" height="20" viewBox="0 0 10 10">)", std::nullopt},
        {R"(<svg width="10" viewBox="0 0 10 10">)", std::nullopt},
        {R"(<svg>)", std::nullopt},
        {R"(<!-- art --><svg width="10" height="10">)", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::string path = WriteSvg(c.root);
        const std::optional<Vec2> read = SvgDocument::ReadSize(path);
        EXPECT_EQ(read.has_value(), c.size.has_value()) << c.root;
        if (read && c.size) {
            EXPECT_EQ(read->x, c.size->x) << c.root;
            EXPECT_EQ(read->y, c.size->y) << c.root;
        }
        if (read) {
            // Whatever is read plainly is what librsvg says too.
            const auto doc = SvgDocument::Load(path, nullptr);
            ASSERT_TRUE(doc) << c.root;
            EXPECT_EQ(doc->size().x, read->x) << c.root;
            EXPECT_EQ(doc->size().y, read->y) << c.root;
        }
        std::filesystem::remove(path);
    }
    EXPECT_FALSE(SvgDocument::ReadSize("/nonexistent/mixcup.svg"));
}
