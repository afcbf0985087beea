/*
 * Declares the form that holds the tools side by side. Its state lives in the controls themselves:
 * the tool handlers learn the known unit from the checked radio button, read the input from an
 * edit's text and write results into other edits, so the class keeps no numbers of its own. Check
 * boxes switch the sections on and off, radio buttons pick the known field and buttons start the
 * work. The order of clicks therefore matters: switch, unit, value, button.
 */
#pragma once

#include "vcl/controls.h"
#include "vcl/form.h"

using vcl::TButton;
using vcl::TCheckBox;
using vcl::TEdit;
using vcl::TGroupBox;
using vcl::TLabel;
using vcl::TLabeledEdit;
using vcl::TObject;
using vcl::TRadioButton;

// The program's one window: the module calculator, the temperature converter
// and the surface calculator and converter. Every control is built from the
// control table in creation order; each handled click runs one method.
class TF_parametrosCelula : public vcl::TForm
{
public:
    TGroupBox *GB_SCT;
    TLabel *L_Isc;
    TLabel *L_Voc;
    TEdit *E_Voc;
    TEdit *E_Isc;
    TGroupBox *GB_datosCelula;
    TLabel *F_factorforma;
    TLabel *L_tempCelula;
    TEdit *E_FF;
    TEdit *E_Tc;
    TLabel *L_Vm;
    TEdit *E_Vm;
    TEdit *E_Im;
    TLabel *l_Im;
    TGroupBox *GB_DatosAmbientales;
    TLabel *L_TempAmbiente;
    TLabel *L_irradiancia;
    TEdit *E_Ta;
    TEdit *E_irradiancia;
    TLabel *L_areaCelula;
    TEdit *E_Ac;
    TButton *B_calcular;
    TCheckBox *CB_datosCelula;
    TButton *B_salir;
    TGroupBox *GB_temperaturas;
    // One of these three is the known temperature, picked by its radio button; B_convertirClick
    // writes the other two.
    TEdit *E_centigrados;
    TEdit *E_kelvin;
    TEdit *E_farenheit;
    TLabel *L_centigrados;
    TLabel *L_kelvin;
    TButton *B_convertir;
    TCheckBox *Cb_temperaturas;
    TButton *B_calcular2;
    TRadioButton *RB_farenheit;
    TRadioButton *RB_centigrados;
    TRadioButton *RB_kelvin;
    TLabel *L_farenheit;
    TEdit *E_eficiencia;
    TLabel *L_eficiencia;
    TGroupBox *Gb_conciciones2;
    TLabel *L_Isc2;
    TLabel *L_Voc2;
    TLabel *L_TCelula2;
    TEdit *E_Tc2;
    TEdit *E_Voc2;
    TEdit *E_Isc2;
    TLabel *L_pm;
    TEdit *E_Pm;
    TLabel *L_Rm;
    TEdit *E_Rm;
    TEdit *E_pmp2;
    TLabel *L_pmp2;
    TLabel *L_eficiencia2;
    TEdit *E_eficiencia2;
    TLabel *Label4;
    TEdit *E_TONC;
    TButton *B_limpiar;
    TGroupBox *GB_superficie;
    TLabel *L_m2;
    TLabel *L_cm2;
    TLabel *L_mm2;
    // The selected unit's field is the input of B_convertirSuperficieClick and the output of
    // B_calcularSuperficieClick, so an area just calculated can be converted at once.
    TEdit *E_m2;
    TEdit *E_cm2;
    TEdit *E_mm2;
    TButton *B_convertirSuperficie;
    TCheckBox *CB_superficie;
    TRadioButton *RB_mm2;
    TRadioButton *RB_m2;
    TRadioButton *RB_Cm2;
    // The two sides, taken in the length that matches the selected unit: under RB_Cm2 their
    // product counts as square centimetres.
    TLabeledEdit *LE_largo;
    TLabeledEdit *LE_ancho;
    TButton *B_calcularSuperficie;

    void B_salirClick(TObject *Sender);
    void CB_datosCelulaClick(TObject *Sender);
    void B_calcularClick(TObject *Sender);
    void Cb_temperaturasClick(TObject *Sender);
    void B_convertirClick(TObject *Sender);
    void B_calcular2Click(TObject *Sender);
    // A number typed under the former unit stays in its field, disabled, until a conversion
    // overwrites it.
    void RB_centigradosClick(TObject *Sender);
    void RB_kelvinClick(TObject *Sender);
    void RB_farenheitClick(TObject *Sender);
    void B_limpiarClick(TObject *Sender);
    void RB_m2Click(TObject *Sender);
    void RB_Cm2Click(TObject *Sender);
    void RB_mm2Click(TObject *Sender);
    void B_calcularSuperficieClick(TObject *Sender);
    void CB_superficieClick(TObject *Sender);
    void B_convertirSuperficieClick(TObject *Sender);

    TF_parametrosCelula();

    // Every result of the module calculator as it stands, one line each,
    // "label<TAB>value", for the field menu's "Copiar todos los resultados".
    std::string ModuleResultsText() const;

private:
    void CreateControls();
};

extern TF_parametrosCelula *F_parametrosCelula;
