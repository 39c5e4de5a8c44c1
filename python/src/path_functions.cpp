/*
 * Gives Python its functions for walking paths and scanning the mail found there. A walk comes
 * either from paths or from input tuples that an earlier walk returned, and Started() turns it
 * into a PathScan owned by a capsule. The reading functions look the scan up again through that
 * capsule, fetch messages with the GIL released and build the tuples once it is held again. Texts
 * pass through BytesOf() and TextOf(), so file names that are not UTF-8 survive the trip to Python
 * and back. AddPathFunctions() registers it all on the module.
 */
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

// Converts the paths while the GIL is held, so that the walk can run on plain strings without it.
// The argument "-" stands for standard input and may occur once: ["-", "a"] passes, while ["-",
// "a", "-"] counts 2 and raises ValueError before anything is opened.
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
    // hardware_concurrency() may return 0 when the count is unknown, and the max() then gives 1.
    // With jobs 0 on a machine of 8 hardware threads the result is 8; with jobs 3 it is 3 on any
    // machine.
    return jobs > 0 ? jobs : std::max(1u, std::thread::hardware_concurrency());
}

// [(kind, path, name, problem), ...]: each input of the walk, `path` the one to open.
py::list WalkPaths(const py::sequence& paths, bool recursive) {
    const std::vector<std::string> arguments = ArgumentsOf(paths);
    cli::Walk walk;
    {
        py::gil_scoped_release release;
        walk = cli::WalkPaths(arguments, recursive);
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
        // The cast neither checks nor converts the item, so the caller must hand in real tuples,
        // such as WalkPaths() makes.
        const auto fields = py::reinterpret_borrow<py::tuple>(item);
        if (fields.size() != 4) {
            throw py::value_error("an input is (kind, path, name, problem)");
        }
        const int kind = fields[0].cast<int>();
        // The number comes from Python, so it is checked against the first and last enumerator
        // before the cast; code that switches on the kind then never meets a value outside the
        // enum. This relies on kNamed staying the lowest and kNotMail the highest.
        if (kind < static_cast<int>(cli::InputKind::kNamed) ||
            kind > static_cast<int>(cli::InputKind::kNotMail)) {
            throw py::value_error("unknown kind of input " + std::to_string(kind));
        }
        // The reference holds only until the next emplace_back(), which may move the elements.
        // Should a conversion below throw, the half-filled entry goes away with the local walk.
        cli::ScanInput& input = walk.inputs.emplace_back();
        input.kind = static_cast<cli::InputKind>(kind);
        input.path = std::filesystem::u8path(BytesOf(fields[1]));
        input.name = BytesOf(fields[2]);
        input.problem = BytesOf(fields[3]);
    }
    return walk;
}

// A scan is handed to Python as a capsule of this name, which owns it: the package's PathScan
// keeps it, and the capsule's end stops the scan's threads.
constexpr char kCapsuleName[] = "zuattach._core.PathScan";

// Runs when the last reference to the capsule is dropped. Deleting the scan joins its threads,
// which may first have to finish a task, so the GIL is released for that time and other Python
// threads go on.
void DestroyScan(PyObject* capsule) {
    auto* scan = static_cast<PathScan*>(PyCapsule_GetPointer(capsule, kCapsuleName));
    py::gil_scoped_release release;
    delete scan;
}

// Finds the scan behind a capsule. PyCapsule_GetPointer() compares the name, so another object or
// a foreign capsule gives null with a Python exception already set, which is passed on. The
// reference is valid while the caller keeps the capsule alive.
PathScan& ScanOf(py::handle capsule) {
    auto* scan = static_cast<PathScan*>(PyCapsule_GetPointer(capsule.ptr(), kCapsuleName));
    if (scan == nullptr) {
        throw py::error_already_set();
    }
    return *scan;
}

// Builds the scan, which may start threads at once, and hands it to a new capsule. Both scan_paths
// and scan_inputs end here.
py::object Started(cli::Walk walk, bool hashes, bool nested, unsigned jobs) {
    std::unique_ptr<PathScan> scan;
    {
        py::gil_scoped_release release;
        scan = std::make_unique<PathScan>(std::move(walk), ScanOptions{hashes, nested},
                                          WorkersOf(jobs));
    }
    // The unique_ptr still owns the scan here, so if no capsule can be made, the throw below
    // deletes the scan and its threads stop.
    PyObject* capsule = PyCapsule_New(scan.get(), kCapsuleName, &DestroyScan);
    if (capsule == nullptr) {
        throw py::error_already_set();
    }
    // From here the capsule is the sole owner; releasing any earlier would leak the scan on
    // failure, and not releasing would delete it twice.
    scan.release();
    return py::reinterpret_steal<py::object>(capsule);
}

// Walks and starts in one step, without making Python tuples of the inputs in between.
py::object ScanPaths(const py::sequence& paths, bool recursive, bool hashes, bool nested,
                     unsigned jobs) {
    const std::vector<std::string> arguments = ArgumentsOf(paths);
    cli::Walk walk;
    {
        py::gil_scoped_release release;
        walk = cli::WalkPaths(arguments, recursive);
    }
    return Started(std::move(walk), hashes, nested, jobs);
}

// (file, index, message tuple or None, (status, text) or None).
py::tuple ItemTuple(const ScannedItem& item) {
    py::object message = py::none();
    py::object failure = py::none();
    // Exactly one of the two is set: a failed item carries its status and text and None for the
    // message, any other item the message and None for the failure.
    if (item.failure) {
        failure =
            py::make_tuple(static_cast<int>(item.failure->status), TextOf(item.failure->message));
    } else {
        message = MessageTuple(item.message);
    }
    return py::make_tuple(TextOf(item.file), item.index, message, failure);
}

// The item tuple of the next message, or None after the last.
py::object NextOf(py::handle capsule) {
    PathScan& scan = ScanOf(capsule);
    ScannedItem item;
    bool more = false;
    {
        py::gil_scoped_release release;
        // May block until a worker has finished the next task, hence without the GIL. The item is
        // a plain C++ value, so it can be filled here and turned into Python objects afterwards.
        more = scan.Next(item);
    }
    return more ? py::object(ItemTuple(item)) : py::object(py::none());
}

// The item tuples of every message left, scanned without taking the GIL between them: a thread
// that takes it again after each message waits each time for the threads that hold it then.
py::list RestOf(py::handle capsule) {
    PathScan& scan = ScanOf(capsule);
    // Collects every remaining message in memory before the first Python object is made.
    std::vector<ScannedItem> items;
    {
        py::gil_scoped_release release;
        ScannedItem item;
        while (scan.Next(item)) {
            items.push_back(std::move(item));
        }
    }
    py::list tuples;
    for (const ScannedItem& item : items) {
        tuples.append(ItemTuple(item));
    }
    return tuples;
}

}  // namespace

void AddPathFunctions(py::module_& module) {
    module.def("walk_paths", &WalkPaths, py::arg("paths"), py::arg("recursive"),
               "[(kind, path, name, problem), ...]: the inputs of the paths in the tool's "
               "order.");
    module.def("scan_paths", &ScanPaths, py::arg("paths"), py::arg("recursive"), py::arg("hashes"),
               py::arg("nested"), py::arg("jobs"),
               "A scan of the paths for scan_next; jobs 0 is one worker per hardware thread.");
    module.def(
        "scan_inputs",
        [](const py::sequence& inputs, bool hashes, bool nested, unsigned jobs) {
            return Started(WalkOf(inputs), hashes, nested, jobs);
        },
        py::arg("inputs"), py::arg("hashes"), py::arg("nested"), py::arg("jobs"),
        "A scan of inputs that walk_paths gave, for scan_next.");
    module.def("scan_next", &NextOf, py::arg("scan"),
               "(file, index, message fields or None, (status, text) or None) of the next "
               "message of a scan, or None after the last.");
    module.def("scan_rest", &RestOf, py::arg("scan"),
               "[(file, index, message fields or None, (status, text) or None), ...] of every "
               "message left in a scan, read without the GIL.");
    module.def(
        "scan_close",
        [](py::handle capsule) {
            PathScan& scan = ScanOf(capsule);
            // Close() waits for running tasks, so the GIL is given up first. The capsule still
            // owns the scan, and its destructor later calls Close() again, which finds no thread
            // left to join.
            py::gil_scoped_release release;
            scan.Close();
        },
        py::arg("scan"), "Stops a scan's threads; it then gives no more messages.");
}

}  // namespace zuattach::python
