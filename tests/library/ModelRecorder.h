#pragma once

#include "library/NooklyModel.h"

#include <QList>
#include <QObject>

namespace nookly::test::model {

// Records the fields a model announces, in order, and how many candidates the list held at
// each announcement (which shows that it came before the write).
struct ModelRecorder {
    explicit ModelRecorder(NooklyModel &model) : model(model)
    {
        connection =
            QObject::connect(&model, &NooklyModel::objectWillChange, [this](NooklyModel::Field field) {
                fields.append(field);
                sizesAtAnnouncement.append(this->model.candidates().size());
            });
    }
    ~ModelRecorder() { QObject::disconnect(connection); }

    void clear()
    {
        fields.clear();
        sizesAtAnnouncement.clear();
    }

    NooklyModel &model;
    QMetaObject::Connection connection;
    QList<NooklyModel::Field> fields;
    QList<qsizetype> sizesAtAnnouncement;
};

} // namespace nookly::test::model
