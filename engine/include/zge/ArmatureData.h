#ifndef ZGE_ARMATUREDATA_H
#define ZGE_ARMATUREDATA_H

// Frame-by-frame effect animations (".ExportJson" files, format in docs/armature-format.md): named
// movements with a length in frames, a loop flag and the pictures shown on each frame.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zge {

/// The frame index of an armature advances this many times per second at speed 1.
constexpr float kArmatureFramesPerSecond = 60.f;

/// One picture of a frame, centred at (x, y) from the armature's origin (y up).
struct ArmaturePicture {
    std::string image; ///< resource path of the PNG
    float x = 0, y = 0, width = 0, height = 0;
    float scaleX = 1, scaleY = 1, rotation = 0; ///< rotation in degrees, clockwise
    float opacity = 255;
};

/// A key frame: its pictures show from `start` until the next key frame.
struct ArmatureFrame {
    int start = 0;
    std::vector<ArmaturePicture> pictures;
};

struct ArmatureMovement {
    std::string name;
    int length = 1; ///< in frames
    bool loop = false;
    std::vector<ArmatureFrame> frames; ///< by start, ascending

    /// The key frame shown at a frame index, or null before the first one.
    const ArmatureFrame* frameAt(int index) const;
};

/// Bounds (origin, size) of the pictures of one frame; all zero when it shows none.
struct ArmatureBounds {
    float x = 0, y = 0, width = 0, height = 0;
};
ArmatureBounds armatureFrameBounds(const ArmatureFrame* frame);

struct ArmatureData {
    std::string name;
    std::string file;
    std::vector<ArmatureMovement> movements;
    const ArmatureMovement* findMovement(const std::string& name) const;
};

/// Loads every ".ExportJson" file once and keeps its armatures for the life of the process.
class ArmatureDataManager {
public:
    static ArmatureDataManager* getInstance();

    /// Reads the file the first time it is named; later calls do nothing. False when it cannot be
    /// read (logged), in which case a later call tries again.
    bool addArmatureFileInfo(const std::string& file);
    /// Parses a file's text (tests and tools); the armature keeps `file` as its origin.
    bool addArmatureFromText(const std::string& text, const std::string& file, std::string* error = nullptr);
    const ArmatureData* getArmatureData(const std::string& name) const;
    /// Names of the armatures read so far; dropping one lets a tool read many without growing.
    std::vector<std::string> armatureNames() const;
    void removeArmatureData(const std::string& name) { m_armatures.erase(name); }

    /// Kept for positions read from files; the frame pictures are already in design points.
    void setPositionReadScale(float scale) { m_positionReadScale = scale; }
    float positionReadScale() const { return m_positionReadScale; }
    /// Files read from disk so far.
    int filesRead() const { return m_filesRead; }

private:
    ArmatureDataManager() = default;
    std::map<std::string, bool> m_files;
    std::map<std::string, std::unique_ptr<ArmatureData>> m_armatures;
    float m_positionReadScale = 1.f;
    int m_filesRead = 0;
};

/// Plays one movement of an armature at a time.
class ArmatureAnimation {
public:
    enum class LoopType { Default, NoLoop, Loop };

    explicit ArmatureAnimation(const ArmatureData* data) : m_data(data) {}

    /// `loop`: -1 the movement's own setting, 0 once, above 0 looped. The blend and easing
    /// arguments are accepted for the callers' sake; movements switch at once.
    void play(const std::string& name, int durationTo = -1, int durationTween = -1, int loop = -1,
              int tweenEasing = 0);
    void setLoopType(LoopType type);
    void update(float dt);
    void setSpeedScale(float s) { m_speedScale = s; }
    float speedScale() const { return m_speedScale; }
    void pause() { m_paused = true; }
    void resume() { m_paused = false; }
    bool isPaused() const { return m_paused; }

    int getCurrentFrameIndex() const;
    /// Length of the current movement in frames; 0 without one.
    int getRawDuration() const { return m_movement ? m_movement->length : 0; }
    /// A once-movement that has shown its last frame; looping ones never complete.
    bool isComplete() const { return m_complete; }
    const ArmatureMovement* currentMovement() const { return m_movement; }
    const ArmatureFrame* currentFrame() const;
    bool isLooping() const { return m_loop; }

private:
    const ArmatureData* m_data;
    const ArmatureMovement* m_movement = nullptr;
    float m_frames = 0;
    float m_speedScale = 1;
    bool m_loop = false;
    bool m_complete = false;
    bool m_paused = false;
};

} // namespace zge

#endif
