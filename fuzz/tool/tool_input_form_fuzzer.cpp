// The detection of the input form: any bytes, no crash, and the choice agrees with the forms
// detected.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "forms/input_form.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zuattach::cli;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<Form> forms = DetectForms(text);
    Form form = Form::kJson;
    std::string problem;
    const bool chosen = ChooseForm(text, AllForms(), form, problem);
    if (chosen != (forms.size() == 1) || (chosen && form != forms.front()) ||
        (!chosen && problem.empty())) {
        std::abort();
    }
    std::size_t end = 0;
    if (CheckIaListBlock(text, end, problem) && end > text.size()) {
        std::abort();
    }
    return 0;
}
