#pragma once

#include "generation/FormFields.h"

#include <httplib.h>

// The fields of a generation request as its multipart form carried them: the first text part of
// each name, and the "imagePrompt" part's bytes.
class GenerationForm
{
public:
    static FormFields fieldsOf(const httplib::Request &request);
};
