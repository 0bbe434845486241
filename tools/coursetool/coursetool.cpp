// coursetool: builds, checks and dumps courses; converts pictures.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>
#include <string>

#include "course_build.h"
#include "course_dump.h"
#include "course_source.h"
#include "picture_convert.h"
#include "screen/picture.h"

namespace {

int Report(const coursetool::Diagnostics& d) {
    d.Print(stderr);
    if (d.Errors() > 0 || d.Warnings() > 0)
        std::fprintf(stderr, "%s: %d error(s), %d warning(s)\n", d.file.c_str(), d.Errors(), d.Warnings());
    return d.Errors() > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Builds, checks and dumps the tutor's courses, and converts its pictures."};
    app.require_subcommand(1);

    std::string source, out_dir, in_dir, out_file, in_file;
    CLI::App* build = app.add_subcommand("build", "build the binary course files from a course source");
    build->add_option("source", source, "the course source (.toml)")->required();
    build->add_option("-o,--output", out_dir, "the folder for f_tab.dat and ftx1.que ... ftx5.que")->required();

    CLI::App* check = app.add_subcommand("check", "check a course source and explain each problem");
    check->add_option("source", source, "the course source (.toml)")->required();

    CLI::App* dump = app.add_subcommand("dump", "write the course of binary files back as a course source");
    dump->add_option("folder", in_dir, "the folder with f_tab.dat and ftx1.que ... ftx5.que")->required();
    dump->add_option("-o,--output", out_file, "the course source to write (standard output when not given)");

    CLI::App* png2pic =
        app.add_subcommand("png2pic", "convert an indexed PNG (up to " + std::to_string(tutor::kPictureRowWidth) +
                                          " wide, colours 0-3) to a picture");
    png2pic->add_option("png", in_file, "the PNG")->required();
    png2pic->add_option("pic", out_file, "the picture file to write")->required();

    CLI::App* pic2png = app.add_subcommand("pic2png", "convert a picture to an indexed PNG");
    pic2png->add_option("pic", in_file, "the picture file")->required();
    pic2png->add_option("png", out_file, "the PNG to write")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 64;
    }

    if (build->parsed() || check->parsed()) {
        coursetool::Course course;
        coursetool::Diagnostics d;
        if (!coursetool::ReadCourse(source, course, d)) return Report(d);
        const coursetool::CourseFiles files = coursetool::BuildCourse(course, d);
        const int status = Report(d);
        if (status != 0 || check->parsed()) return status;
        std::string problem;
        if (!coursetool::WriteCourseFiles(files, out_dir, problem)) {
            std::fprintf(stderr, "coursetool: %s\n", problem.c_str());
            return 1;
        }
        return 0;
    }
    if (dump->parsed()) {
        std::string toml, problem;
        if (!coursetool::DumpCourse(in_dir, toml, problem)) {
            std::fprintf(stderr, "coursetool: %s\n", problem.c_str());
            return 1;
        }
        if (out_file.empty()) {
            std::fwrite(toml.data(), 1, toml.size(), stdout);
            return 0;
        }
        std::ofstream out(out_file, std::ios::binary | std::ios::trunc);
        out << toml;
        if (!out) {
            std::fprintf(stderr, "coursetool: cannot write %s\n", out_file.c_str());
            return 1;
        }
        return 0;
    }
    const std::string problem =
        png2pic->parsed() ? coursetool::PngToPicture(in_file, out_file) : coursetool::PictureToPng(in_file, out_file);
    if (!problem.empty()) {
        std::fprintf(stderr, "coursetool: %s\n", problem.c_str());
        return 1;
    }
    return 0;
}
