// The standard library's templates that most of the tree's batches
// instantiate for the same types, instantiated whole once: included only in
// the shared headers made for their code to be compiled once
// (QUORVEL_PCH_CODEGEN, cmake/SharedPch.cmake). Every batch that takes such
// a header then calls these members from the header's object instead of
// compiling its own copy of each (docs/build.md, "The shared headers' code
// compiled once"). In a header made without that, each batch would compile
// every member of them instead. The types are those whose members the
// objects of a whole build held most often again (llvm-nm).
template class std::basic_string<char>;
template class std::vector<std::string>;
template class std::vector<std::pair<std::string, std::string>>;
template class std::vector<int>;
template class std::vector<bool>;
template class std::deque<int>;
template class std::set<std::string>;
template class std::map<std::string, std::string>;
template class std::map<std::string, int>;
