/*
 * Holds the body parts of an entity in a vector by value and adds, hands out and removes them by
 * index. Since the parts live in the vector itself, adding or removing one can move the others. A
 * part that is taken out is made to own its field text before it is returned.
 */
#include "dw/dw_body.h"

#include <utility>

#include "dw/dw_entity.h"

namespace zuattach::dw {

// The special members are defaulted here because the vector needs DwBodyPart complete, and the
// header only declares it.
DwBody::DwBody() = default;
DwBody::DwBody(const DwBody& src) = default;
DwBody::DwBody(DwBody&& src) noexcept = default;
DwBody& DwBody::operator=(const DwBody& src) = default;
DwBody& DwBody::operator=(DwBody&& src) noexcept = default;
DwBody::~DwBody() = default;

size_t DwBody::NumBodyParts() const {
    return m_parts.size();
}

DwBodyPart& DwBody::BodyPartAt(size_t index) {
    return m_parts[index];
}

void DwBody::AddBodyPart(DwBodyPart part) {
    m_parts.push_back(std::move(part));
}

DwBodyPart& DwBody::AddBodyPart() {
    m_parts.emplace_back();
    return m_parts.back();
}

DwBodyPart DwBody::RemoveBodyPartAt(size_t index) {
    DwBodyPart part(std::move(m_parts[index]));
    m_parts.erase(m_parts.begin() + static_cast<std::ptrdiff_t>(index));
    // The part leaves the message whose text its fields refer to.
    part.Headers().OwnFields();
    return part;
}

// With 5 parts and index 2, parts 0 and 1 stay; an index at or past the end changes nothing.
void DwBody::KeepBodyParts(size_t index) {
    if (index < m_parts.size()) {
        m_parts.erase(m_parts.begin() + static_cast<std::ptrdiff_t>(index), m_parts.end());
    }
}

}  // namespace zuattach::dw
