/*
 * Names the weather conditions from which a scene's recipe picks one.
 */
#pragma once

enum class Weather { Clear, Cloudy, Fog, Rain, Snow };
