/*
 * Maps a rule string's leading tag character to a new, empty rule of the matching kind; any
 * character other than 1 to 5 gives null, so the result must be checked before use.
 */
#include "filters/IFilterRule.h"

#include "filters/clsFilterDesc.h"
#include "filters/clsFilterIP.h"
#include "filters/clsFilterName.h"
#include "filters/clsFilterPort.h"
#include "filters/clsFilterUserCount.h"

std::unique_ptr<IFilterRule> CreateFilterRule(QChar cTag) {
    // The tags are part of the stored format: never renumber them.
    switch (cTag.unicode()) {
    case u'1':
        return std::make_unique<clsFilterName>();
    case u'2':
        return std::make_unique<clsFilterDesc>();
    case u'3':
        return std::make_unique<clsFilterPort>();
    case u'4':
        return std::make_unique<clsFilterIP>();
    case u'5':
        return std::make_unique<clsFilterUserCount>();
    // Covers every other character, including other digits and an empty QChar.
    default:
        return nullptr;
    }
}
