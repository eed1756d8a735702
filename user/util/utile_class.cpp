/*
 * Hands the folder, build settings, assets, clock, stored settings and device to the bases that
 * take arguments.
 */
#include "user/util/utile_class.h"

Utile_Class::Utile_Class(const Utile_ClassContext& context, engine::Settings& settings,
                         const engine::services::IDevice& device)
    : Utile_Class_Files(context.dataFolder, context.build, context.assets),
      Utile_Class_Time(context.clock),
      Utile_Class_Device(settings, device, context.build.reviewerUuid) {}
