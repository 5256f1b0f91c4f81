#pragma once

// Where the things named stand in a near setting: the line their feet rest on, the span across
// it, and how tall the tallest may be.
struct Stand
{
    double y = 0;
    double left = 0;
    double right = 0;
    double tallest = 0;
};
