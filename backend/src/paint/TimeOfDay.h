/*
 * Names four times of day as distinct, strongly typed values.
 */
#pragma once

enum class TimeOfDay { Dawn, Day, Sunset, Night };
