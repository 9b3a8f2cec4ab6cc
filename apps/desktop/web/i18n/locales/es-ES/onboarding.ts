import type { SectionTable } from '../../localeTable'

export const onboarding: SectionTable<'onboarding'> = {
  replayPageTour: 'Enséñame esta página',
  moduleIntroTitle: 'Visita rápida',
  moduleIntroBody: 'Aquí tienes un recorrido rápido. Haz clic en Siguiente para avanzar o en Omitir para cerrarlo.',
  controls: {
    finish: 'Terminar la visita',
    skip: 'Omitir la visita',
    progress: 'Paso {{current}} de {{total}}',
    waitingForAction: 'Pruébalo para continuar',
    back: 'Atrás',
    close: 'Cerrar',
    next: 'Siguiente',
  },
  welcome: {
    title: 'Te damos la bienvenida a Talvane',
    body: 'Hagamos una visita rápida por la aplicación para que sepas moverte por ella. Puedes omitirla en cualquier momento y retomarla más tarde desde Ajustes.',
  },
  sidebar: {
    overviewTitle: 'Tu barra lateral',
    overviewBody: 'Esta es tu navegación principal. Aquí está todo lo que necesitas.',
    homeTitle: 'Inicio',
    homeBody: 'Tu panel con todas tus sesiones y carpetas.',
    archiveTitle: 'Archivo',
    archiveBody:
      'Aquí están las sesiones y carpetas que has archivado. No se pierde nada - puedes restaurarlas cuando quieras.',
    settingsTitle: 'Ajustes',
    settingsBody:
      'Tu perfil, las opciones de personalización y mucho más están en Ajustes. Volveremos aquí más adelante en la visita.',
    signOutTitle: 'Cerrar sesión',
    signOutBody: 'Cuando termines, puedes cerrar sesión desde aquí. Volveremos a esto al final.',
  },
  dashboard: {
    sessionsTitle: 'Tus sesiones',
    sessionsBody:
      'Todas tus grabaciones y archivos subidos aparecen en esta tabla. Haz clic en cualquier fila para abrirla, ver la transcripción, tomar notas y explorar las herramientas de estudio.',
    searchTitle: 'Buscar',
    searchBody: 'Busca por título de sesión. Haz clic en el cuadro vacío para ver y repetir tus búsquedas recientes.',
    foldersTitle: 'Carpetas',
    foldersBody: 'Agrupa las sesiones relacionadas en carpetas para mantener tu panel organizado.',
    sharedFoldersTitle: 'Carpetas compartidas',
    sharedFoldersBody: 'Las carpetas que tus docentes comparten contigo aparecen aquí, separadas de las tuyas.',
  },
  recording: {
    buttonTitle: 'Inicia una grabación',
    buttonBody: 'Haz clic aquí para ir a la pantalla de grabación. Te enseñaremos cómo funciona.',
    controlsTitle: 'Controles de grabación',
    controlsBody: 'Estos son tus controles principales. Aquí puedes iniciar, pausar, reanudar y terminar grabaciones.',
    startTitle: 'Haz clic en Grabar',
    startBody:
      'Adelante - haz clic en el botón de grabar para iniciar una grabación. No te preocupes, durante la visita no se guarda nada.',
    discardTitle: 'Descarta tu grabación',
    discardBody:
      'Durante la visita no se pueden guardar grabaciones. Haz clic en Descartar para eliminar esta grabación de prueba y continuar.',
    discardConfirmTitle: 'Confirma el descarte',
    discardConfirmBody:
      'Un último paso - haz clic en Descartar en este cuadro de diálogo para eliminar definitivamente la grabación de prueba y continuar con la visita.',
  },
  upload: {
    buttonTitle: 'Sube archivos que ya tengas',
    buttonBody: 'Si ya tienes archivos de audio o multimedia, puedes subirlos aquí. Haz clic en Subir para ver cómo.',
    introTitle: 'Suelta o busca',
    introBody:
      'Suelta un archivo aquí o haz clic para buscarlo. Cada archivo de audio o multimedia se convierte en una sesión propia, con la transcripción generada automáticamente.',
    supplementaryTitle: 'Independiente o complementario',
    supplementaryBody:
      'Los archivos que subas aquí se convierten en sesiones propias. Para adjuntar archivos (PDF, diapositivas, notas) a una sesión existente como materiales complementarios, abre esa sesión y usa el panel Detalles de la sesión.',
    backHomeTitle: 'Vuelve a tu panel',
    backHomeBody: 'Haz clic en Inicio en la barra lateral para volver a tu panel.',
  },
  folders: {
    buttonTitle: 'Organiza con carpetas',
    buttonBody: 'Las carpetas agrupan sesiones relacionadas. Haz clic en Nueva carpeta para ver el cuadro de diálogo.',
    dialogTitle: 'Crea una carpeta',
    dialogBody:
      'Ponle un nombre y normalmente harías clic en Crear. Hemos desactivado Crear durante la visita - haz clic en Cancelar para continuar.',
    cancelTitle: 'Cancela',
    cancelBody: 'Haz clic en Cancelar para cerrar el cuadro de diálogo sin crear nada.',
  },
  settings: {
    openTitle: 'Abre Ajustes',
    openBody:
      'Haz clic en Ajustes en la barra lateral para abrir el cuadro de diálogo de ajustes. Repasaremos cada pestaña.',
    accountTitle: 'Cuenta',
    accountBody: 'Aquí están los datos de tu perfil y tu contraseña.',
    supportTitle: 'Soporte',
    supportBody:
      '¿Tienes algún problema? Aquí encontrarás datos de contacto y enlaces - y desde aquí también puedes repetir esta visita.',
    customisationTitle: 'Personalización',
    customisationBody: 'Tema, idioma, formato de fecha, tamaño del texto y más.',
    shortcutsTitle: 'Atajos de teclado',
    shortcutsBody: 'Una referencia práctica de todos los atajos de teclado de la aplicación.',
    whatsNewTitle: 'Notas de la versión',
    whatsNewBody: 'Descubre qué ha cambiado en las últimas versiones.',
    closeTitle: 'Cierra Ajustes',
    closeBody: 'Haz clic en la X de la esquina superior derecha para cerrar Ajustes y continuar con la visita.',
  },
  outro: {
    signOutTitle: 'Aquí se cierra la sesión',
    signOutBody: 'Cuando termines por hoy, aquí es donde se cierra la sesión. No hagas clic ahora - queda un paso más.',
    finishTitle: 'Todo listo',
    finishBody:
      '¡Esta ha sido la visita! Puedes repetirla cuando quieras desde Ajustes > Soporte. ¡Felices grabaciones!',
  },
  archive: {
    introTitle: 'Archivo',
    introBody:
      'Aquí están las sesiones y carpetas archivadas. Restaura cualquier elemento desde su fila, o selecciona varios y restáuralos a la vez.',
    viewTitle: 'Lista o cuadrícula',
    viewBody: 'Cambia entre la vista de lista y la de cuadrícula de tu archivo.',
    searchTitle: 'Busca en el archivo',
    searchBody: 'Encuentra una sesión o carpeta archivada por su nombre.',
  },
  session: {
    headerTitle: 'Tu sesión',
    headerBody: 'Esto es una sesión. Usa el botón Atrás para volver y edita el título directamente.',
    panelsTitle: 'Paneles',
    panelsBody:
      'Tu transcripción, tus notas, la reproducción y las herramientas están en estos paneles. Arrástralos para reorganizarlos o ábrelos en otra ventana.',
  },
}
