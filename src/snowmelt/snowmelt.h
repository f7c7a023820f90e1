// Snowmelt: the data file, the snowpack computation over the storm and the echo of the
// snowmelt data.
#pragma once

#include <string_view>

#include "io/text_input.h"
#include "state/job.h"

namespace kova::snowmelt {

// Reads genpar.snowmeltFile into job.parsnow and job.usbrparam, for job.kov.nSubAreas
// sub-areas. On success sets job.snowmeltLoaded; on any failure logs its message, closes the
// file and sets errorFlag. Only a FIT file can drive the snowpack computation: any other run
// type is refused once the file has been read.
void readsnowmeltdata(state::Job& job);
// Resets the snowmelt data before a file is read.
void initialisesnowpack(state::Job& job);
// Logs a reader's message, closes the file and sets errorFlag.
void readsnowmelterror(state::Job& job, io::InputFile& file, std::string_view message);

// Runs the snowpack of every sub-area in every elevation zone through burst 1 and makes
// its outflow the sub-area's rainfall: rewrites the pluviographs, their burst-1 totals and
// the burst-1 depths so that the loss models give sub-area j exactly that outflow.
void compsnow(state::Job& job);

// The echo of the snowmelt data: zone shares and forestation flags (from the data echo),
// initial water contents and densities, and the temperature and wind series.
void writeelprop(state::Job& job);
void writepackinit(state::Job& job);
void writeclim(state::Job& job);

}  // namespace kova::snowmelt
