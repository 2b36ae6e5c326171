#pragma once
// Holds a run open for as long as it lives: `Begin` when made, `End` when
// it goes, however the scope is left. One shape for every kind of run the
// add-in keeps (a link run, a folder field run, an import's steps), so each
// names only its two calls.
//
//   RunScope<FolderFieldRun, &FolderFieldRun::Begin, &FolderFieldRun::End> run(fields);

namespace qv::runtime {

template <class Run, void (Run::*Begin)(), void (Run::*End)()>
class RunScope {
 public:
  explicit RunScope(Run& run) : run_(run) { (run_.*Begin)(); }
  ~RunScope() {
    if (open_) (run_.*End)();
  }
  // Ends the run here rather than in the destructor: a run whose end still
  // writes (held values) reports its errors to the caller, never from a
  // destructor.
  void Finish() {
    open_ = false;
    (run_.*End)();
  }
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;

 private:
  Run& run_;
  bool open_ = true;
};

}  // namespace qv::runtime
