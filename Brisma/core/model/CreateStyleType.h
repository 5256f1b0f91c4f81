#pragma once

// Why the create screen was opened: to make a new request (the default) or to edit the prompt of
// a result already shown. `new` is a C++ keyword, hence the trailing underscore.
enum class CreateStyleType { edit, new_ };
