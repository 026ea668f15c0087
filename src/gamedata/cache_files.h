// The cached game data, in the working directory. Each file holds one printed value, and is only
// ever replaced whole.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/integer.h"
#include "base/pairs.h"

namespace ostrel {

inline const std::string kCacheDirectory = "cache/data/";

/// A file, with the type of the value in it.
template <class T>
struct CacheFile {
    const char* name;

    std::string path() const { return kCacheDirectory + name; }
};

using Recipe = std::pair<std::string, Pairs>;                         ///< result, properties
using PulverizeGroup = std::pair<std::string, std::vector<Integer>>;  ///< label, item numbers

inline constexpr CacheFile<std::vector<Pairs>> kItemsFile{"items"};
inline constexpr CacheFile<std::vector<Recipe>> kRecipesFile{"recipes"};
inline constexpr CacheFile<std::vector<std::string>> kSemiraresFile{"semirares"};
inline constexpr CacheFile<std::vector<Pairs>> kChoiceSpoilersFile{"choice-spoilers"};
inline constexpr CacheFile<std::vector<PulverizeGroup>> kPulverizeGroupsFile{"pulverize-groups"};
inline constexpr CacheFile<std::vector<Pairs>> kFaxbotFile{"faxbot-monsterlist"};

}  // namespace ostrel
