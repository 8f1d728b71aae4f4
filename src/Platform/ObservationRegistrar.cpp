#include "Platform/ObservationRegistrar.h"

#include "Platform/ObservationLoop.h"

ObservationRegistrar::ObservationRegistrar()
    : subject_(ObservationLoop::makeSubject())
{
}

ObservationRegistrar::ObservationRegistrar(const ObservationRegistrar&)
    : ObservationRegistrar()
{
}

ObservationRegistrar& ObservationRegistrar::operator=(const ObservationRegistrar&)
{
    return *this;
}

ObservationRegistrar::~ObservationRegistrar() = default;

void ObservationRegistrar::access() const
{
    ObservationLoop::recordAccess(subject_);
}

void ObservationRegistrar::didChange() const
{
    ObservationLoop::notifyChange(subject_);
}
