#include <zuattach/zuattach.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "module_parts.h"
#include "path_scan.h"
#include "scan_tuples.h"
#include "text.h"

namespace zuattach::python {
namespace {

std::vector<std::string> ArgumentsOf(const py::sequence& paths) {
    std::vector<std::string> arguments;
    for (const py::handle path : paths) {
        arguments.push_back(BytesOf(path));
    }
    if (std::count(arguments.begin(), arguments.end(), "-") > 1) {
        throw py::value_error("standard input can be read only once");
    }
    return arguments;
}

// 0: one per hardware thread, as the tool's default.
unsigned WorkersOf(unsigned jobs) {
    return jobs > 0 ? jobs : std::max(1u, std::thread::hardware_concurrency());
}

// [(kind, path, name, problem), ...]: each input of the walk, `path` the one to open.
py::list WalkPaths(const py::sequence& paths, bool recursive) {
    const std::vector<std::string> arguments = ArgumentsOf(paths);
    cli::Walk walk;
    {
        py::gil_scoped_release release;
        walk = cli::WalkPaths(arguments, recursive, false);
    }
    py::list inputs;
    for (const cli::ScanInput& input : walk.inputs) {
        inputs.append(py::make_tuple(static_cast<int>(input.kind),
                                     TextOf(input.FullPath().u8string()), TextOf(input.Name()),
                                     TextOf(input.problem)));
    }
    return inputs;
}

// The inputs that WalkPaths gave, as a walk of their own.
cli::Walk WalkOf(const py::sequence& inputs) {
    cli::Walk walk;
    for (const py::handle item : inputs) {
        const auto fields = py::reinterpret_borrow<py::tuple>(item);
        if (fields.size() != 4) {
            throw py::value_error("an input is (kind, path, name, problem)");
        }
        const int kind = fields[0].cast<int>();
        if (kind < static_cast<int>(cli::InputKind::kNamed) ||
            kind > static_cast<int>(cli::InputKind::kNotMail)) {
            throw py::value_error("unknown kind of input " + std::to_string(kind));
        }
        cli::ScanInput& input = walk.inputs.emplace_back();
        input.kind = static_cast<cli::InputKind>(kind);
        input.path = std::filesystem::u8path(BytesOf(fields[1]));
        input.name = BytesOf(fields[2]);
        input.problem = BytesOf(fields[3]);
    }
    return walk;
}

std::unique_ptr<PathScan> Started(cli::Walk walk, bool hashes, bool nested, unsigned jobs) {
    py::gil_scoped_release release;
    return std::make_unique<PathScan>(std::move(walk), ScanOptions{hashes, nested},
                                      WorkersOf(jobs));
}

std::unique_ptr<PathScan> ScanPaths(const py::sequence& paths, bool recursive, bool hashes,
                                    bool nested, unsigned jobs) {
    const std::vector<std::string> arguments = ArgumentsOf(paths);
    cli::Walk walk;
    {
        py::gil_scoped_release release;
        walk = cli::WalkPaths(arguments, recursive, false);
    }
    return Started(std::move(walk), hashes, nested, jobs);
}

// (file, index, message tuple or None, (status, text) or None).
py::tuple NextOf(PathScan& scan) {
    ScannedItem item;
    bool more = false;
    {
        py::gil_scoped_release release;
        more = scan.Next(item);
    }
    if (!more) {
        throw py::stop_iteration();
    }
    py::object message = py::none();
    py::object failure = py::none();
    if (item.failure) {
        failure =
            py::make_tuple(static_cast<int>(item.failure->status), TextOf(item.failure->message));
    } else {
        message = MessageTuple(item.message);
    }
    return py::make_tuple(TextOf(item.file), item.index, message, failure);
}

}  // namespace

void AddPathFunctions(py::module_& module) {
    py::class_<PathScan>(module, "PathScan",
                         "The messages of a scan of paths, in the tool's order.")
        .def("__iter__", [](PathScan& scan) -> PathScan& { return scan; })
        .def("__next__", &NextOf, "(file, index, message fields or None, (status, text) or None).")
        .def(
            "close",
            [](PathScan& scan) {
                py::gil_scoped_release release;
                scan.Close();
            },
            "Stops the scan's threads; the iterator then ends.");
    module.def("walk_paths", &WalkPaths, py::arg("paths"), py::arg("recursive"),
               "[(kind, path, name, problem), ...]: the inputs of the paths in the tool's "
               "order.");
    module.def("scan_paths", &ScanPaths, py::arg("paths"), py::arg("recursive"), py::arg("hashes"),
               py::arg("nested"), py::arg("jobs"),
               "A PathScan of the paths; jobs 0 is one worker per hardware thread.");
    module.def(
        "scan_inputs",
        [](const py::sequence& inputs, bool hashes, bool nested, unsigned jobs) {
            return Started(WalkOf(inputs), hashes, nested, jobs);
        },
        py::arg("inputs"), py::arg("hashes"), py::arg("nested"), py::arg("jobs"),
        "A PathScan of inputs that walk_paths gave.");
}

}  // namespace zuattach::python
