// coursetool png2pic PNG PIC and pic2png PIC PNG: pictures between their file and a PNG.
#include <memory>

#include "commands.h"
#include "picture_convert.h"
#include "screen/picture.h"

namespace coursetool {
namespace {

// Both commands use this pair, each binding its own kind of file to the input and the output.
struct Paths {
    std::string in_file, out_file;
};

// The converters return an empty string for success, which becomes exit status 0; any other text
// is the message handed to Fail.
int Converted(const std::string& problem) { return problem.empty() ? 0 : Fail(problem); }

}  // namespace

Command AddPng2PicCommand(CLI::App& app) {
    auto p = std::make_shared<Paths>();
    // The width in the help text comes from the same constant the converter checks, so the two
    // cannot drift apart.
    CLI::App* png2pic =
        app.add_subcommand("png2pic", "convert an indexed PNG (up to " + std::to_string(tutor::kPictureRowWidth) +
                                          " wide, colours 0-3) to a picture");
    png2pic->add_option("png", p->in_file, "the PNG")->required();
    png2pic->add_option("pic", p->out_file, "the picture file to write")->required();
    // Capturing p by value keeps the bound paths alive after this function returns, until the
    // parsed command runs.
    return {png2pic, [p] { return Converted(PngToPicture(p->in_file, p->out_file)); }};
}

Command AddPic2PngCommand(CLI::App& app) {
    auto p = std::make_shared<Paths>();
    CLI::App* pic2png = app.add_subcommand("pic2png", "convert a picture to an indexed PNG");
    pic2png->add_option("pic", p->in_file, "the picture file")->required();
    pic2png->add_option("png", p->out_file, "the PNG to write")->required();
    return {pic2png, [p] { return Converted(PictureToPng(p->in_file, p->out_file)); }};
}

}  // namespace coursetool
