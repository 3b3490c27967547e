// A walking thread's reader on the real disk, and the batches of first
// blocks it reads through io_uring: private to the POSIX platform's files
// and their tests.

#ifndef DEZIVOZ_PLATFORM_PLATFORM_POSIX_READER_H_
#define DEZIVOZ_PLATFORM_PLATFORM_POSIX_READER_H_

#include <dirent.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform-posix-paths.h"
#include "platform/platform-posix-kept.h"
#include "platform/platform-posix-tree.h"

/// The answers io_uring gave for one batch of files, and what they tell.
/// Each file is four linked requests (open, read the first block, read one
/// byte more to learn whether the file ended, close), whose completions
/// come in any order; an answer that never came, a request that was
/// interrupted or a read that stopped short before the file's end leaves
/// the file to be read again with plain calls. On a file system where a
/// short read always means the file's end (a local disk) the probe is not
/// asked for: a short read is the whole file.
class BatchAnswers {
 public:
  /// Requests per file, and the step of each in a request's tag:
  /// file * kSteps + step.
  enum Step { kOpen, kRead, kProbe, kClose, kSteps };
  /// A result no completion has set.
  static constexpr int kUnanswered = INT32_MIN;

  explicit BatchAnswers(size_t files = 0) { Reset(files); }
  /// Forgets every answer; `probed`: each file's chain holds the probe.
  void Reset(size_t files, bool probed = true) {
    answers_.assign(files * kSteps, kUnanswered);
    probed_ = probed;
  }
  size_t files() const { return answers_.size() / kSteps; }

  /// Takes the completion of the request tagged `tag` with result `res`.
  /// A tag outside the batch is ignored.
  void Complete(uint64_t tag, int32_t res);

  enum class Verdict {
    kRead,    ///< the first `bytes` bytes read; `whole`: the file ended
    kFailed,  ///< the open or the read failed with `error`
    kAgain,   ///< no sure answer: read the file again with plain calls
  };
  /// The result the completion of file `k`'s `step` gave, or kUnanswered.
  int32_t Result(size_t k, Step step) const { return answers_[k * kSteps + step]; }
  /// What the answers for file `k` tell.
  Verdict Judge(size_t k, size_t* bytes, bool* whole, int* error) const;

 private:
  std::vector<int32_t> answers_;
  bool probed_ = true;
};

/// Opens, reads and closes many files at once through io_uring
/// (platform-posix-uring.cc).
class BatchedReads {
 public:
  /// A batch reader, or null where io_uring is missing or refused (each
  /// resource it took then released once).
  static std::unique_ptr<BatchedReads> Open();
  virtual ~BatchedReads() = default;

  /// How the ring is after a batch.
  enum class After {
    kUsable,     ///< ready for the next batch
    kBroken,     ///< refused: nothing of it is in flight; use it no more
    kAbandoned,  ///< refused while requests may still be in flight: let it
                 ///< and the batch's buffers go without freeing either
  };
  /// For each name (at most kHeadBatch): opens it relative to `dir`
  /// (read-only, non-blocking, no link followed); then, for each that
  /// `keep` (asked with its number and descriptor) keeps, reads up to
  /// kHeadSize bytes into `buffers` + i * kHeadSize, with `probe` reads one
  /// byte more, and closes it. `answers` gets what came back; a file not
  /// kept is closed unread and left unanswered.
  virtual After Read(int dir, const std::vector<const char*>& names,
                     char* buffers, bool probe,
                     const std::function<bool(size_t, int)>& keep,
                     BatchAnswers* answers) = 0;
};

/// A walking thread's reader on the real disk: each folder listed with its
/// entries' types and kept open until the next listing, so that the heads
/// of its files are read from it, through io_uring when the system allows
/// it, with plain calls otherwise.
class PosixFolderReader : public FolderReader {
 public:
  /// A reader of the tree `tree` opens, through the folders `kept` open;
  /// `plain`: read with plain calls only, never asking for io_uring.
  PosixFolderReader(const TreeOpener* tree, KeptFolders* kept, bool plain)
      : tree_(tree), kept_(kept), plain_(plain) {}
  ~PosixFolderReader() override;

  bool FindEntries(const std::string& folder,
                   std::vector<FolderEntry>* entries,
                   ReadError* error) override;
  uint32_t FileAttributes(const std::string& path) override;
  bool GetFolderId(const std::string& path, FolderId* id) override;
  void ReadHeads(const std::string& folder,
                 const std::vector<FolderEntry>& files,
                 std::vector<FileHead>* heads) override;
  /// By the link's target reached without being opened (TreeOpener::PlaceOf).
  LinkPlace PlaceOfLink(const std::string& path,
                        const std::string& tree) override;
  void ReleaseHeld() override;

  /// True when this reader reads through io_uring.
  bool batched() const { return batch_ != nullptr && !batch_broken_; }

 private:
  void CloseListed();
  /// ReadHeads' parts. Sorts the first kHeadBatch `names` of the open
  /// folder `dir` into plain `files` (read in one batch) and `links` (each
  /// followed, read on its own); answers in `heads` the entries that are
  /// neither (gone, empty, no regular file).
  void SortHeads(int dir, const std::string& folder,
                 const std::vector<FolderEntry>& names,
                 std::vector<size_t>* files, std::vector<size_t>* links,
                 std::vector<FileHead>* heads);
  /// Reads the heads of `files` into the buffer's first blocks: through
  /// io_uring where it answers surely, else with plain calls.
  void ReadFileHeads(int dir, const std::string& folder,
                     const std::vector<FolderEntry>& names,
                     const std::vector<size_t>& files, bool short_read_ends,
                     std::vector<FileHead>* heads);
  /// Reads the heads of `links`, each followed, into the blocks from
  /// `first_block` on.
  void ReadLinkHeads(int dir, const std::string& folder,
                     const std::vector<FolderEntry>& names,
                     const std::vector<size_t>& links, size_t first_block,
                     bool short_read_ends, std::vector<FileHead>* heads);
  /// True when `fd`, opened for the batch's entry `i`, is still the regular
  /// file SortHeads judged it to be; its identity is kept for the list.
  bool StillJudged(size_t i, int fd);
  /// The opener of the tree `tree`: the file system's, where the walk told
  /// it of that tree.
  const TreeOpener& Tree(const std::string& tree);

  const TreeOpener* tree_;
  KeptFolders* kept_;
  bool plain_;
  DIR* listed_ = nullptr;      // the folder listed last, kept open
  std::string listed_folder_;  // its path, as FindEntries was given it
  bool listed_short_read_ends_ = false;  // ShortReadEnds for it
  int asked_fd_ = -1;  // the folder last asked for its identity (O_PATH),
                       // kept for its listing
  // The device of the folder last asked for its identity (the walk asks
  // just before it lists), and the facts of each device met: one statfs
  // per device, not per folder.
  std::string asked_folder_;
  uint64_t asked_device_ = 0;
  std::vector<std::pair<uint64_t, FileSystemFacts>> devices_;
  // The opener of a tree PlaceOfLink was asked about that the walk did not
  // tell its file system of.
  std::unique_ptr<TreeOpener> own_tree_;
  // What each file of the batch being read must still be (SortHeads), and
  // the identity of each the ring read (StillJudged).
  std::vector<FileIdentity> expected_;
  std::vector<FolderId> read_ids_;
  std::unique_ptr<BatchedReads> batch_;  // null: plain calls
  bool tried_batch_ = false;             // io_uring asked for once
  bool batch_broken_ = false;            // refused: plain calls from now on
  std::unique_ptr<char[]> buffers_;      // one batch's first blocks
  BatchAnswers answers_;
};

#endif  // DEZIVOZ_PLATFORM_PLATFORM_POSIX_READER_H_
