#ifndef ZOMBIE_ANIMATIONCATALOGUE_H
#define ZOMBIE_ANIMATIONCATALOGUE_H

#include <map>
#include <optional>
#include <string>

/// The list of every skeleton with its actions and their lengths in frames (30 per second), kept
/// beside the content so that hit frames in the tables can be checked against the animations.
class AnimationCatalogue {
public:
    /// Reads the catalogue file. Accepted shapes: {"skeletons": {name: entry}} or
    /// {"skeletons": [{"name": ..., ...}]}, where an entry holds "actions" as {action: frames} (or
    /// {action: {"frames": n}}) or as a list of {"name", "frames"} / [name, frames].
    bool load(const std::string& path, std::string* error);
    bool loaded() const { return m_loaded; }

    bool hasSkeleton(const std::string& skeleton) const;
    /// Frame count of `action` in `skeleton`, if both are listed.
    std::optional<int> length(const std::string& skeleton, const std::string& action) const;
    size_t skeletonCount() const { return m_skeletons.size(); }

private:
    std::map<std::string, std::map<std::string, int>> m_skeletons;
    bool m_loaded = false;
};

#endif
