// The bytes of a Python object that has the buffer protocol (bytes, bytearray, memoryview,
// mmap, ...), read in place: the object's buffer stays exported, so that it can be neither
// resized nor closed, until the view is destroyed, which needs the GIL.
#ifndef ZUATTACH_PYTHON_BYTE_VIEW_H
#define ZUATTACH_PYTHON_BYTE_VIEW_H

#include <pybind11/pybind11.h>

#include <cstddef>
#include <string_view>

namespace zuattach::python {

class ByteView {
  public:
    // TypeError for an object without the buffer protocol, BufferError for a buffer that is
    // not contiguous.
    explicit ByteView(pybind11::handle object) {
        if (PyObject_GetBuffer(object.ptr(), &m_buffer, PyBUF_SIMPLE) != 0) {
            throw pybind11::error_already_set();
        }
    }
    ~ByteView() { PyBuffer_Release(&m_buffer); }
    ByteView(const ByteView&) = delete;
    ByteView& operator=(const ByteView&) = delete;

    std::string_view View() const {
        return std::string_view(static_cast<const char*>(m_buffer.buf),
                                static_cast<std::size_t>(m_buffer.len));
    }

  private:
    Py_buffer m_buffer;
};

}  // namespace zuattach::python

#endif  // ZUATTACH_PYTHON_BYTE_VIEW_H
