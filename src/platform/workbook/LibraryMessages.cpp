/*
 * Turns a libxlsxwriter error code into a sentence in the user's language. A fixed table groups
 * codes with their three translations; messageFor() searches it and libraryMessage() hands the row
 * found to base::localized(), which picks the language. A code without a row gets a general
 * sentence with the library's own text inside. The table is constant and the search keeps no
 * state.
 */
#include "LibraryMessages.h"

#include "base/MessageLanguage.h"

#include <xlsxwriter.h>

namespace workbook {
namespace {

// libxlsxwriter's own texts are English; the user reads the module's language. Errors that mean
// the same to the user share one text.
struct LibraryMessage {
    // Rows that name fewer than six codes are filled up with zeros by the language, and
    // LXW_NO_ERROR is zero, so they end themselves. A row with six codes has no end mark and stops
    // at the array's bound. A seventh code for one text needs a larger array.
    lxw_error errors[6]; // the first LXW_NO_ERROR ends the list
    const char* portuguese;
    const char* spanish;
    const char* english;
};

// Each code stands in one row only, so the order of the rows does not affect the result. If a code
// were repeated, the first row would win. A new row needs all three texts, as they are passed on
// together.
const LibraryMessage kMessages[] = {
    {{LXW_ERROR_MEMORY_MALLOC_FAILED},
     "Memória insuficiente para montar a planilha.",
     "Memoria insuficiente para armar la planilla.",
     "Not enough memory to build the spreadsheet."},
    // Followed by the system's reason where there is one: no closing full stop.
    {{LXW_ERROR_CREATING_XLSX_FILE},
     "Erro ao criar o arquivo da planilha (em geral, falta permissão de gravação na pasta)",
     "Error al crear el archivo de la planilla (en general, falta permiso de escritura en la "
     "carpeta)",
     "Error creating the spreadsheet file (usually, the folder may not be written)"},
    {{LXW_ERROR_CREATING_TMPFILE},
     "Erro ao criar um arquivo temporário da planilha.",
     "Error al crear un archivo temporal de la planilla.",
     "Error creating a temporary file of the spreadsheet."},
    {{LXW_ERROR_READING_TMPFILE},
     "Erro ao ler um arquivo temporário da planilha.",
     "Error al leer un archivo temporal de la planilla.",
     "Error reading a temporary file of the spreadsheet."},
    {{LXW_ERROR_ZIP_FILE_OPERATION, LXW_ERROR_ZIP_PARAMETER_ERROR, LXW_ERROR_ZIP_BAD_ZIP_FILE,
      LXW_ERROR_ZIP_INTERNAL_ERROR, LXW_ERROR_ZIP_FILE_ADD, LXW_ERROR_ZIP_CLOSE},
     "Erro ao compactar o arquivo da planilha (disco cheio ou sem permissão?).",
     "Error al comprimir el archivo de la planilla (¿disco lleno o sin permiso?).",
     "Error compressing the spreadsheet file (disk full or no permission?)."},
    {{LXW_ERROR_NULL_PARAMETER_IGNORED, LXW_ERROR_PARAMETER_VALIDATION},
     "Parâmetro inválido para a planilha.",
     "Parámetro no válido para la planilla.",
     "Invalid parameter for the spreadsheet."},
    {{LXW_ERROR_SHEETNAME_LENGTH_EXCEEDED},
     "O nome da aba passa de 31 caracteres.",
     "El nombre de la hoja supera los 31 caracteres.",
     "The sheet name is longer than 31 characters."},
    {{LXW_ERROR_INVALID_SHEETNAME_CHARACTER},
     "O nome da aba contém um caractere inválido: [ ] : * ? / \\",
     "El nombre de la hoja contiene un carácter no válido: [ ] : * ? / \\",
     "The sheet name holds an invalid character: [ ] : * ? / \\"},
    {{LXW_ERROR_SHEETNAME_START_END_APOSTROPHE},
     "O nome da aba não pode começar nem terminar com apóstrofo.",
     "El nombre de la hoja no puede empezar ni terminar con apóstrofo.",
     "The sheet name may not start or end with an apostrophe."},
    {{LXW_ERROR_SHEETNAME_ALREADY_USED},
     "Já existe uma aba com esse nome na planilha.",
     "Ya existe una hoja con ese nombre en la planilla.",
     "The spreadsheet already has a sheet of that name."},
    {{LXW_ERROR_32_STRING_LENGTH_EXCEEDED, LXW_ERROR_128_STRING_LENGTH_EXCEEDED,
      LXW_ERROR_255_STRING_LENGTH_EXCEEDED, LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED},
     "Um texto passa do tamanho máximo que a planilha aceita.",
     "Un texto supera el tamaño máximo que acepta la planilla.",
     "A text is longer than the spreadsheet accepts."},
    {{LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE},
     "Linha ou coluna fora dos limites da planilha.",
     "Fila o columna fuera de los límites de la planilla.",
     "Row or column outside the spreadsheet's limits."},
    {{LXW_ERROR_FEATURE_NOT_SUPPORTED},
     "Recurso de planilha não suportado.",
     "Recurso de planilla no soportado.",
     "Spreadsheet feature not supported."},
    {{LXW_ERROR_SHARED_STRING_INDEX_NOT_FOUND},
     "Erro interno ao montar os textos da planilha.",
     "Error interno al armar los textos de la planilla.",
     "Internal error while building the spreadsheet's texts."},
    {{LXW_ERROR_WORKSHEET_MAX_URL_LENGTH_EXCEEDED, LXW_ERROR_WORKSHEET_MAX_NUMBER_URLS_EXCEEDED},
     "Endereço (URL) longo demais ou em excesso na planilha.",
     "Dirección (URL) demasiado larga o en exceso en la planilla.",
     "A web address (URL) is too long, or there are too many of them."},
    {{LXW_ERROR_IMAGE_DIMENSIONS},
     "Não foi possível ler as dimensões de uma imagem da planilha.",
     "No fue posible leer las dimensiones de una imagen de la planilla.",
     "Could not read the dimensions of an image of the spreadsheet."},
};

// Returns a pointer into the constant table, which nobody has to free, or null when no row lists
// the code. A linear search is enough for a table this short that is read when something has
// failed.
const LibraryMessage* messageFor(int lxwError) {
    for (const LibraryMessage& message : kMessages)
        for (const lxw_error error : message.errors) {
            // Tested before the comparison below, so the filler is never taken for a match: a call
            // with LXW_NO_ERROR itself finds no row and returns null. The break leaves only this
            // row's codes; the search goes on with the next row.
            if (error == LXW_NO_ERROR)
                break;
            if (error == lxwError)
                return &message;
        }
    return nullptr;
}

} // namespace

// Takes a plain int so that the header need not include xlsxwriter.h; the cast back to lxw_error
// is made only for lxw_strerror(). Each of the three general sentences must keep its %1, since the
// library's text is put in after the language has been chosen.
QString libraryMessage(int lxwError) {
    if (const LibraryMessage* message = messageFor(lxwError))
        return base::localized(message->portuguese, message->spanish, message->english);
    // An error newer than this table: the library's own text is better than none.
    return base::localized("Erro ao gravar a planilha: %1", "Error al grabar la planilla: %1",
                           "Error writing the spreadsheet: %1")
        .arg(QString::fromUtf8(lxw_strerror(static_cast<lxw_error>(lxwError))));
}

} // namespace workbook
